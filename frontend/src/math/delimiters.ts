// Math delimiters and the scanning shared by typesetting and the escape pass.

export interface Delimiter {
  left: string;
  right: string;
  display: boolean;
}

/** Rich-text fields, in the order tried at one position ("$$" before "$"). */
export const FIELD_DELIMITERS: readonly Delimiter[] = Object.freeze([
  { left: '$$', right: '$$', display: true },
  { left: '$', right: '$', display: false },
  { left: '\\(', right: '\\)', display: false },
  { left: '\\[', right: '\\]', display: true },
]);

/** The contents panel. */
export const CONTENTS_DELIMITERS: readonly Delimiter[] = Object.freeze([
  { left: '$$', right: '$$', display: true },
  { left: '$', right: '$', display: false },
]);

/** The library preview on the dashboard draws every formula inline. */
export const LIBRARY_PREVIEW_DELIMITERS: readonly Delimiter[] = Object.freeze([
  { left: '$$', right: '$$', display: false },
  { left: '$', right: '$', display: false },
]);

export type MathPiece =
  | { type: 'text'; text: string }
  | { type: 'math'; latex: string; raw: string; display: boolean };

export interface MathRange {
  /** Index of the left delimiter. */
  start: number;
  /** Index just after the right delimiter. */
  end: number;
}

/**
 * Index of the right delimiter, searching from `from`: a backslash skips the
 * next character and the delimiter only counts outside braces. -1 when absent.
 */
export function findClosingDelimiter(text: string, right: string, from: number): number {
  let depth = 0;
  for (let i = from; i < text.length; i++) {
    if (depth <= 0 && text.startsWith(right, i)) return i;
    const ch = text[i];
    if (ch === '\\') i++;
    else if (ch === '{') depth++;
    else if (ch === '}') depth--;
  }
  return -1;
}

function delimiterAt(text: string, index: number, delimiters: readonly Delimiter[]): Delimiter | undefined {
  return delimiters.find((d) => text.startsWith(d.left, index));
}

function earliestLeft(text: string, from: number, delimiters: readonly Delimiter[]): number {
  let best = -1;
  for (const d of delimiters) {
    const at = text.indexOf(d.left, from);
    if (at !== -1 && (best === -1 || at < best)) best = at;
  }
  return best;
}

/**
 * Splits a text into text and math pieces. An unclosed delimiter leaves the
 * rest of the text, the delimiter included, as text.
 */
export function splitMath(text: string, delimiters: readonly Delimiter[]): MathPiece[] {
  const pieces: MathPiece[] = [];
  let rest = 0;
  for (;;) {
    const open = earliestLeft(text, rest, delimiters);
    if (open === -1) break;
    const delimiter = delimiterAt(text, open, delimiters)!;
    const close = findClosingDelimiter(text, delimiter.right, open + delimiter.left.length);
    if (close === -1) break;
    if (open > rest) pieces.push({ type: 'text', text: text.slice(rest, open) });
    const end = close + delimiter.right.length;
    pieces.push({
      type: 'math',
      latex: text.slice(open + delimiter.left.length, close),
      raw: text.slice(open, end),
      display: delimiter.display,
    });
    rest = end;
  }
  if (rest < text.length) pieces.push({ type: 'text', text: text.slice(rest) });
  return pieces;
}

/**
 * The spans of a text that typesetting will treat as math, used to tell an
 * escaped dollar in prose from one inside a formula. A delimiter is tried
 * before the backslash rule so that "\(" and "\[" open ranges of their own.
 */
export function findMathRanges(text: string, delimiters: readonly Delimiter[]): MathRange[] {
  const ranges: MathRange[] = [];
  let i = 0;
  while (i < text.length) {
    const delimiter = delimiterAt(text, i, delimiters);
    if (delimiter) {
      const close = findClosingDelimiter(text, delimiter.right, i + delimiter.left.length);
      if (close === -1) break;
      const end = close + delimiter.right.length;
      ranges.push({ start: i, end });
      i = end;
    } else if (text[i] === '\\') {
      i += 2;
    } else {
      i++;
    }
  }
  return ranges;
}
