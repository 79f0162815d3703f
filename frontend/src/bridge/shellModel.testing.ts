// For unit tests: reads bridge messages as the shell does (bridge_message.h),
// keeping the long strings sent in full, at most `capacity` of them (the
// least recently used dropped first), and resolving "@name" from the message
// itself first, then from what it keeps.

export interface ReadCall {
  token: string;
  name: string;
  args: unknown[];
}

type Message = { token: string; name?: string; args?: unknown[]; strings?: Record<string, string> };

const REFERENCE_KEY = '\u0000reference';

/** The text with every "@name" outside strings turned into {REFERENCE_KEY: name}, so that JSON.parse reads it. */
function markReferences(text: string): string {
  let out = '';
  let inString = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (inString) {
      out += c;
      if (c === '\\') out += text[++i];
      else if (c === '"') inString = false;
    } else if (c === '@') {
      const name = /^[0-9A-Za-z_-]+/.exec(text.slice(i + 1))?.[0] ?? '';
      out += JSON.stringify({ [REFERENCE_KEY]: name });
      i += name.length;
    } else {
      out += c;
      inString = c === '"';
    }
  }
  return out;
}

export function shellModel(capacity = Infinity) {
  const held = new Map<string, string>();
  const remember = (name: string, text: string) => {
    held.delete(name);
    held.set(name, text);
    while (held.size > capacity) held.delete(held.keys().next().value as string);
  };
  return {
    held,
    /** The call; 'resend' when it names a string neither sent nor held; 'strings' for a message that only sends strings. */
    read(text: string): ReadCall | 'resend' | 'strings' {
      const message = JSON.parse(markReferences(text)) as Message;
      const sent = message.strings ?? {};
      if (message.name === undefined && message.args === undefined && message.strings) {
        for (const [name, value] of Object.entries(sent)) remember(name, value);
        return 'strings';
      }
      let missing = false;
      const resolve = (value: unknown): unknown => {
        if (typeof value !== 'object' || value === null) return value;
        if (Array.isArray(value)) return value.map(resolve);
        if (REFERENCE_KEY in value) {
          const name = (value as Record<string, string>)[REFERENCE_KEY];
          const found = Object.hasOwn(sent, name) ? sent[name] : held.get(name);
          if (found === undefined) missing = true;
          else if (!Object.hasOwn(sent, name)) remember(name, found);
          return found;
        }
        return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, resolve(v)]));
      };
      const args = resolve(message.args) as unknown[];
      for (const [name, value] of Object.entries(sent)) remember(name, value);
      return missing ? 'resend' : { token: message.token, name: message.name ?? '', args };
    },
  };
}
