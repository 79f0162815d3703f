// Inline style strings as ordered lists of declarations.

export type Declaration = [property: string, value: string];

export function parseDeclarations(style: string): Declaration[] {
  const out: Declaration[] = [];
  for (const part of style.split(';')) {
    const colon = part.indexOf(':');
    if (colon === -1) continue;
    const property = part.slice(0, colon).trim().toLowerCase();
    const value = part.slice(colon + 1).trim();
    if (property && value) out.push([property, value]);
  }
  return out;
}

export function serializeDeclarations(declarations: readonly Declaration[]): string {
  return declarations.map(([p, v]) => `${p}: ${v};`).join(' ');
}

export function getDeclaration(style: string, property: string): string {
  const found = parseDeclarations(style).filter(([p]) => p === property).pop();
  return found ? found[1] : '';
}

/** The style without any white-space declaration; other text is kept as written. */
export function withoutWhiteSpace(style: string): string {
  if (!/white-space/i.test(style)) return style.trim();
  return style
    .split(';')
    .filter((part) => part.trim() !== '' && part.split(':')[0].trim().toLowerCase() !== 'white-space')
    .map((part) => part.trim())
    .join('; ')
    .concat(/;\s*$/.test(style) ? ';' : '');
}

/** The inline style a piece of styled text is drawn and stored with. */
export function textElementStyle(style: string): string {
  return 'white-space: pre-wrap; ' + withoutWhiteSpace(style);
}

/** Joins two style strings with "; " (or returns the non-empty one). */
export function joinStyles(base: string, added: string): string {
  const a = base.trim().replace(/;+$/, '');
  const b = added.trim();
  if (!a) return b;
  if (!b) return base;
  return `${a}; ${b}`;
}
