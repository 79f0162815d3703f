// Finds the formula around the caret in one text node, for the live preview.

export interface FormulaAtCaret {
  latex: string;
  display: boolean;
  /** Index of the opening delimiter. */
  start: number;
  /** Index just after the closing delimiter. */
  end: number;
  /** The opening delimiter, which with the node and start names the formula. */
  left: string;
}

interface PreviewPattern {
  left: string;
  display: boolean;
  regex: RegExp;
}

// Tried in this order; each over all its matches from the left.
const PATTERNS: readonly PreviewPattern[] = [
  { left: '$$', display: true, regex: /(?<!\\)\$\$([\s\S]+?)(?<!\\)\$\$/g },
  { left: '\\[', display: true, regex: /\\\[([\s\S]+?)\\\]/g },
  { left: '$', display: false, regex: /(?<!\\)\$([^$\n]+?)(?<!\\)\$/g },
  { left: '\\(', display: false, regex: /\\\(([\s\S]+?)\\\)/g },
];

/** The first formula whose span, its delimiters' outer edges included, holds the caret. */
export function findFormulaAtCaret(text: string, caret: number): FormulaAtCaret | null {
  for (const pattern of PATTERNS) {
    for (const match of text.matchAll(pattern.regex)) {
      const start = match.index;
      const end = start + match[0].length;
      if (start <= caret && caret <= end) {
        return { latex: match[1], display: pattern.display, start, end, left: pattern.left };
      }
    }
  }
  return null;
}
