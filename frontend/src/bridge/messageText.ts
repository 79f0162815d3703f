// The text of a bridge call. A save sends the whole note, images included,
// every time the user pauses. The note's blocks are deeply frozen (the
// editor's history shares unchanged blocks between versions), so the text of
// each frozen value is kept and only the blocks that changed are turned into
// text again. A long string held by a frozen value (an image) crosses to the
// shell only once: the kept text names it, as "@name" (not JSON, so it never
// stands for anything else), and a message carries in full only the strings
// not sent before. The shell keeps what it receives in a bounded store; a
// message naming a string it no longer holds is answered with
// `resendStrings`, and the caller sends the message again with every string
// in full. Apart from the names, the text is exactly what JSON.stringify
// writes.
//
// The first save of a long note writes all of it: `writeAhead` does that in
// slices that give the page back between them, and `stringsAhead` sends
// megabytes of new strings in messages of their own, so that no single step
// holds the page for long.

/** Strings at least this long in frozen values are sent once and named afterwards. */
export const LONG_STRING_LENGTH = 32 * 1024;

interface LongString {
  readonly name: string;
  readonly text: string;
  /** Whether a message holding it in full has been posted. */
  sent: boolean;
}

/** A text, whether the value and everything in it is frozen (so that the text may be kept), and the long strings it names. */
interface Written {
  readonly text: string | undefined;
  readonly frozen: boolean;
  readonly longs: readonly LongString[];
}

const NONE: readonly LongString[] = [];

/** Texts of deeply frozen objects and arrays; a frozen value never changes, so its text never goes stale. */
const frozenTexts = new WeakMap<object, Written>();

/** This page's names differ from those of any page the shell served before. */
const pageRun = Array.from(crypto.getRandomValues(new Uint8Array(8)), (b) => b.toString(16).padStart(2, '0')).join('');
let nextName = 0;

const isPlainRecord = (value: object) => {
  const prototype = Object.getPrototypeOf(value);
  return prototype === Object.prototype || prototype === null;
};

function named(text: string): Written {
  const name = `${pageRun}-${(nextName++).toString(36)}`;
  return { text: `@${name}`, frozen: true, longs: [{ name, text, sent: false }] };
}

/** `inFrozen`: the value is held by a frozen object or array, which is what may be kept. */
function write(value: unknown, key: string, inFrozen: boolean): Written {
  if (typeof value !== 'object' || value === null) {
    if (inFrozen && typeof value === 'string' && value.length >= LONG_STRING_LENGTH) return named(value);
    // Primitives as JSON.stringify has them: undefined, functions and symbols have no text.
    return { text: JSON.stringify(value) as string | undefined, frozen: true, longs: NONE };
  }
  const kept = frozenTexts.get(value);
  if (kept !== undefined) return kept;
  // Anything with its own rules (toJSON, boxed primitives, class instances) is left to JSON.stringify.
  const toJSON = (value as { toJSON?: unknown }).toJSON;
  if (typeof toJSON === 'function') return { text: JSON.stringify(toJSON.call(value, key)) as string | undefined, frozen: false, longs: NONE };
  if (!Array.isArray(value) && !isPlainRecord(value)) return { text: JSON.stringify(value) as string | undefined, frozen: false, longs: NONE };

  const ownFrozen = Object.isFrozen(value);
  let frozen = ownFrozen;
  let longs: LongString[] | undefined;
  const add = (item: Written) => {
    frozen &&= item.frozen;
    if (item.longs.length > 0) (longs ??= []).push(...item.longs);
    return item.text;
  };
  let text: string;
  if (Array.isArray(value)) {
    const parts: string[] = new Array(value.length);
    for (let i = 0; i < value.length; i++) parts[i] = add(write(value[i], String(i), ownFrozen)) ?? 'null';
    text = `[${parts.join(',')}]`;
  } else {
    const parts: string[] = [];
    for (const name of Object.keys(value)) {
      const member = add(write((value as Record<string, unknown>)[name], name, ownFrozen));
      if (member !== undefined) parts.push(`${JSON.stringify(name)}:${member}`);
    }
    text = `{${parts.join(',')}}`;
  }
  const written = { text, frozen, longs: longs ?? NONE };
  if (frozen) frozenTexts.set(value, written);
  return written;
}

/** Turns the frozen values in `value` into text ahead of a message, giving the page back through `pause` every `sliceMs`. */
export async function writeAhead(value: unknown, pause: () => Promise<void>, sliceMs = 8): Promise<void> {
  let sliceEnd = performance.now() + sliceMs;
  // Children first, so that writing a value finds every child's text kept.
  const visit = async (node: object): Promise<void> => {
    if (frozenTexts.has(node) || !(Array.isArray(node) || isPlainRecord(node))) return;
    for (const child of Object.values(node)) if (typeof child === 'object' && child !== null) await visit(child);
    if (Object.isFrozen(node)) write(node, '', false);
    if (performance.now() >= sliceEnd) {
      await pause();
      sliceEnd = performance.now() + sliceMs;
    }
  };
  if (typeof value === 'object' && value !== null) await visit(value);
}

export interface BridgeMessage {
  /**
   * Messages sending ahead the strings not sent before, at most `limit`
   * characters of them each (a longer string alone), when there are more
   * than that (else none); each message's strings count as sent once it is
   * taken.
   */
  stringsAhead(limit: number): Generator<string, void>;
  /** The call, with the strings not sent before in full (counted as sent from now on). */
  text(): { text: string; namesEarlierStrings: boolean };
  /** The call with every string it names in full. */
  textInFull(): string;
}

/** The "strings" member sending `longs` in full, which count as sent from now on; empty for none. */
function stringsMember(longs: readonly LongString[]): string {
  if (longs.length === 0) return '';
  for (const long of longs) long.sent = true;
  return `"strings":{${longs.map((long) => `"${long.name}":${JSON.stringify(long.text)}`).join(',')}}`;
}

/** The message the shell's handler receives for one call. */
export function bridgeMessage(token: string, name: string, args: unknown[]): BridgeMessage {
  const written = write(args, '', false);
  // A value held twice names its strings twice; each is sent once.
  const longs = [...new Set(written.longs)];
  // The token comes first: the shell refuses a message before reading the rest when the token is wrong.
  const tokenMember = `{"token":${JSON.stringify(token)}`;
  const call = (sent: readonly LongString[]) => {
    const strings = stringsMember(sent);
    return `${tokenMember},"name":${JSON.stringify(name)},${strings}${strings ? ',' : ''}"args":${written.text ?? 'null'}}`;
  };
  const unsent = () => longs.filter((long) => !long.sent);
  return {
    *stringsAhead(limit) {
      const pending = unsent();
      if (pending.reduce((sum, long) => sum + long.text.length, 0) <= limit) return;
      // Each message is written only when the one before has been taken.
      let batch: LongString[] = [];
      let size = 0;
      for (const long of pending) {
        if (batch.length > 0 && size + long.text.length > limit) {
          yield `${tokenMember},${stringsMember(batch)}}`;
          batch = [];
          size = 0;
        }
        batch.push(long);
        size += long.text.length;
      }
      yield `${tokenMember},${stringsMember(batch)}}`;
    },
    text() {
      const namesEarlierStrings = longs.some((long) => long.sent);
      return { text: call(unsent()), namesEarlierStrings };
    },
    textInFull: () => call(longs),
  };
}

/** Whether the shell asks for the message again with every string in full. */
export function asksForStrings(answer: unknown): boolean {
  return typeof answer === 'object' && answer !== null && (answer as { resendStrings?: unknown }).resendStrings === true;
}
