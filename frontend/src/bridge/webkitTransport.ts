// The transport of the desktop shell: calls go to the WebKit script-message
// handler "mathloom" and come back as the handler's promised reply; backend
// events arrive through the page-level entry point the shell invokes.

import { asksForStrings, bridgeMessage, writeAhead } from './messageText';
import { setBridgeTransport, type BridgeTransport } from './transport';

interface ReplyingMessageHandler {
  postMessage(message: string): Promise<unknown>;
}

interface WebKitWindow extends Window {
  webkit?: { messageHandlers?: Record<string, ReplyingMessageHandler | undefined> };
}

/** Names shared with the shell. */
export const BRIDGE_HANDLER = 'mathloom';
export const BRIDGE_TOKEN_META = 'mathloom-bridge';
export const PAGE_EVENT_FUNCTION = '__mathloomEvent';

type Listener = (data: unknown) => void;

/**
 * A long answer (the library list of thousands of notes) comes in parts: the
 * call is answered {answerParts: {id, count, into?}}, and each part is
 * fetched with this call while the shell sends the next, rather than all of
 * it crossing in one piece, copy after copy. With `into`, each part is a JSON
 * text of its own, read as it arrives: the first is the answer with only the
 * first elements of its member `into`, and each later one an array of the
 * elements that follow. Without, the parts are pieces of one text.
 */
const ANSWER_PART_CALL = 'AnswerPart';

interface AnswerParts {
  id: number;
  count: number;
  into: string | null;
}

function answerParts(answer: unknown): AnswerParts | null {
  if (typeof answer !== 'object' || answer === null || !('answerParts' in answer)) return null;
  const { id, count, into } = (answer as { answerParts: { id?: unknown; count?: unknown; into?: unknown } }).answerParts ?? {};
  if (typeof id !== 'number' || typeof count !== 'number') return null;
  return { id, count, into: typeof into === 'string' ? into : null };
}

/** The answer whose member `into` the later parts continue, with their elements appended in order. */
function withElements(parts: unknown[], into: string): unknown {
  const [first, ...later] = parts;
  const array: unknown = typeof first === 'object' && first !== null ? (first as Record<string, unknown>)[into] : undefined;
  if (!Array.isArray(array) || !later.every(Array.isArray)) throw new Error('The parts of an answer did not fit together');
  (first as Record<string, unknown>)[into] = array.concat(...later);
  return first;
}

/** How much of a call's new long strings one message carries: posting a few megabytes holds the page for a frame or more. */
export const STRINGS_PER_MESSAGE = 1 << 20;

/** Gives the page back until the next task (input, painting), without the clamping of nested timers. */
function nextTask(): Promise<void> {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      // An open port keeps its channel alive, and every slice of a long save makes one.
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

/**
 * Builds the transport when the page runs inside the shell; null elsewhere
 * (a plain browser, unit tests). The shell writes a per-run token into the
 * entry page; it is read once and removed, so that only this module, in the
 * app's own main frame, can make calls.
 */
export function createWebKitTransport(win: Window = window): BridgeTransport | null {
  const handler = (win as WebKitWindow).webkit?.messageHandlers?.[BRIDGE_HANDLER];
  if (!handler) return null;
  const meta = win.document.querySelector<HTMLMetaElement>(`meta[name="${BRIDGE_TOKEN_META}"]`);
  const token = meta?.content ?? '';
  meta?.remove();

  const listeners = new Map<string, Set<Listener>>();
  const deliver = (event: string, data: unknown) => {
    for (const listener of [...(listeners.get(event) ?? [])]) {
      try {
        listener(data);
      } catch (error) {
        console.error(`Listener of "${event}" failed:`, error);
      }
    }
  };
  Object.defineProperty(win, PAGE_EVENT_FUNCTION, { value: deliver, configurable: false, writable: false });

  return {
    async call(name, args) {
      // A long note's first save writes all of it: in slices, and its images in messages of their own.
      await writeAhead(args, nextTask);
      const message = bridgeMessage(token, name, args);
      for (const strings of message.stringsAhead(STRINGS_PER_MESSAGE)) await handler.postMessage(strings);
      const post = async (text: string) => {
        const reply = await handler.postMessage(text);
        const answer = typeof reply === 'string' ? (JSON.parse(reply) as unknown) : reply;
        const parts = answerParts(answer);
        if (!parts) return answer;
        // All asked for at once: the shell sends them in order, one after the other.
        const received = await Promise.all(
          Array.from({ length: parts.count }, async (_, i) => {
            const part = await handler.postMessage(bridgeMessage(token, ANSWER_PART_CALL, [parts.id, i]).text().text);
            if (typeof part !== 'string') throw new Error('An answer part did not arrive');
            // Read while the next part crosses: the page never reads the whole answer in one go.
            return parts.into === null ? part : (JSON.parse(part) as unknown);
          }),
        );
        return parts.into === null ? (JSON.parse(received.join('')) as unknown) : withElements(received, parts.into);
      };
      const { text, namesEarlierStrings } = message.text();
      const answer = await post(text);
      // Asked only when the shell has dropped strings sent before; the second text names none it lacks.
      return namesEarlierStrings && asksForStrings(answer) ? post(message.textInFull()) : answer;
    },
    subscribe(event, listener) {
      const set = listeners.get(event) ?? new Set<Listener>();
      listeners.set(event, set);
      // A wrapper per subscription: removing one never removes another.
      const entry: Listener = (data) => listener(data);
      set.add(entry);
      return () => {
        set.delete(entry);
      };
    },
  };
}

/**
 * Installs the shell's transport when there is one. Under WebDriver
 * automation the transport is also reachable as `window.mathloomBridge`, so
 * that end-to-end tests can exercise calls and events directly.
 */
export function installShellBridge(win: Window = window): BridgeTransport | null {
  const transport = createWebKitTransport(win);
  if (!transport) return null;
  setBridgeTransport(transport);
  if (win.navigator.webdriver) Object.defineProperty(win, 'mathloomBridge', { value: transport });
  return transport;
}
