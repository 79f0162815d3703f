// The text of a bridge call. A save sends the whole note, images included,
// every time the user pauses; the note's blocks are deeply frozen (the
// editor's history shares unchanged blocks between versions), so the text of
// each frozen value is kept and only the blocks that changed are turned into
// text again. The result is exactly what JSON.stringify writes.

/** Texts of deeply frozen objects and arrays; a frozen value never changes, so its text never goes stale. */
const frozenTexts = new WeakMap<object, string>();

/** A text, and whether the value and everything in it is frozen (so that the text may be kept). */
type Written = { text: string | undefined; frozen: boolean };

const isPlainRecord = (value: object) => {
  const prototype = Object.getPrototypeOf(value);
  return prototype === Object.prototype || prototype === null;
};

function write(value: unknown, key: string): Written {
  if (typeof value !== 'object' || value === null) {
    // Primitives as JSON.stringify has them: undefined, functions and symbols have no text.
    return { text: JSON.stringify(value) as string | undefined, frozen: true };
  }
  const kept = frozenTexts.get(value);
  if (kept !== undefined) return { text: kept, frozen: true };
  // Anything with its own rules (toJSON, boxed primitives, class instances) is left to JSON.stringify.
  const toJSON = (value as { toJSON?: unknown }).toJSON;
  if (typeof toJSON === 'function') return { text: JSON.stringify(toJSON.call(value, key)) as string | undefined, frozen: false };
  if (!Array.isArray(value) && !isPlainRecord(value)) return { text: JSON.stringify(value) as string | undefined, frozen: false };

  let frozen = Object.isFrozen(value);
  let text: string;
  if (Array.isArray(value)) {
    const parts: string[] = new Array(value.length);
    for (let i = 0; i < value.length; i++) {
      const item = write(value[i], String(i));
      frozen &&= item.frozen;
      parts[i] = item.text ?? 'null';
    }
    text = `[${parts.join(',')}]`;
  } else {
    const parts: string[] = [];
    for (const name of Object.keys(value)) {
      const member = write((value as Record<string, unknown>)[name], name);
      frozen &&= member.frozen;
      if (member.text !== undefined) parts.push(`${JSON.stringify(name)}:${member.text}`);
    }
    text = `{${parts.join(',')}}`;
  }
  if (frozen) frozenTexts.set(value, text);
  return { text, frozen };
}

/** JSON.stringify(value), reusing the text of every deeply frozen object or array seen before. */
export function jsonText(value: unknown): string | undefined {
  return write(value, '').text;
}

/** The message the shell's handler receives for one call. */
export function bridgeMessageText(token: string, name: string, args: unknown[]): string {
  // The token comes first: the shell refuses a message before reading its arguments when the token is wrong.
  return `{"token":${JSON.stringify(token)},"name":${JSON.stringify(name)},"args":${jsonText(args) ?? 'null'}}`;
}
