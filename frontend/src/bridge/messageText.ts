// The text of a bridge call. A save sends the whole note, images included,
// every time the user pauses. The note's blocks are deeply frozen (the
// editor's history shares unchanged blocks between versions), so the text of
// each frozen value is kept and only the blocks that changed are turned into
// text again. A long string held by a frozen value (an image) crosses to the
// shell only once: the kept text names it, as "@name" (not JSON, so it never
// stands for anything else), and a message carries in full only the strings
// named since the last one. The shell keeps what it receives in a bounded
// store; a message naming a string it no longer holds is answered with
// `resendStrings`, and the caller sends the message again with every string
// in full. Apart from the names, the text is exactly what JSON.stringify
// writes.

/** Strings at least this long in frozen values are sent once and named afterwards. */
export const LONG_STRING_LENGTH = 32 * 1024;

interface LongString {
  readonly name: string;
  /** Names are numbered in the order they are given. */
  readonly serial: number;
  readonly text: string;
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
let nextSerial = 0;

const isPlainRecord = (value: object) => {
  const prototype = Object.getPrototypeOf(value);
  return prototype === Object.prototype || prototype === null;
};

function named(text: string): Written {
  const serial = nextSerial++;
  const name = `${pageRun}-${serial.toString(36)}`;
  return { text: `@${name}`, frozen: true, longs: [{ name, serial, text }] };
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

export interface BridgeMessage {
  /** The text to post: with the strings named for the first time in full, or with every string it names in full. */
  text(everyStringInFull: boolean): string;
  /** Whether it names strings sent with earlier messages, which the shell may no longer hold. */
  readonly namesEarlierStrings: boolean;
}

/** The message the shell's handler receives for one call. */
export function bridgeMessage(token: string, name: string, args: unknown[]): BridgeMessage {
  const firstNew = nextSerial;
  const written = write(args, '', false);
  // The token comes first: the shell refuses a message before reading the rest when the token is wrong.
  const head = `{"token":${JSON.stringify(token)},"name":${JSON.stringify(name)}`;
  const tail = `"args":${written.text ?? 'null'}}`;
  const strings = (sent: readonly LongString[]) => {
    const names = new Set<string>();
    const parts: string[] = [];
    for (const long of sent) {
      if (names.has(long.name)) continue;
      names.add(long.name);
      parts.push(`"${long.name}":${JSON.stringify(long.text)}`);
    }
    return parts.length > 0 ? `"strings":{${parts.join(',')}},` : '';
  };
  return {
    namesEarlierStrings: written.longs.some((long) => long.serial < firstNew),
    text: (everyStringInFull) =>
      `${head},${strings(everyStringInFull ? written.longs : written.longs.filter((long) => long.serial >= firstNew))}${tail}`,
  };
}

/** Whether the shell asks for the message again with every string in full. */
export function asksForStrings(answer: unknown): boolean {
  return typeof answer === 'object' && answer !== null && (answer as { resendStrings?: unknown }).resendStrings === true;
}
