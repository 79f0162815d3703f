// A literal dollar is written "\$" in prose. Before typesetting it is swapped
// for a placeholder that no delimiter matches, and swapped back afterwards.

import { findMathRanges, type Delimiter } from './delimiters';

export const ESCAPE_PLACEHOLDER = '\uE000ESCAPED_DOLLAR\uE000';

/** Replaces every "\$" outside a math range by the placeholder. */
export function protectEscapedDollars(text: string, delimiters: readonly Delimiter[]): string {
  if (!text.includes('\\$')) return text;
  const ranges = findMathRanges(text, delimiters);
  let out = '';
  let from = 0;
  let r = 0;
  for (let i = 0; i < text.length - 1; i++) {
    while (r < ranges.length && ranges[r].end <= i) r++;
    const inside = r < ranges.length && ranges[r].start <= i;
    if (inside) {
      i = ranges[r].end - 1;
      continue;
    }
    if (text[i] === '\\' && text[i + 1] === '$') {
      out += text.slice(from, i) + ESCAPE_PLACEHOLDER;
      from = i + 2;
      i++;
    }
  }
  return out + text.slice(from);
}

export function restoreEscapedDollars(text: string): string {
  return text.split(ESCAPE_PLACEHOLDER).join('$');
}
