// Typesetting of note previews on the cards: "$$" and "$" pairs, both drawn
// inline so a card keeps its compact lines; a formula that does not parse is
// drawn in place in red instead of stopping the rest. No trusted commands:
// a preview never needs links or HTML from inside a formula.

import 'katex/dist/katex.min.css';
import type { KatexOptions } from 'katex';
import { LIBRARY_PREVIEW_DELIMITERS, MATH_ERROR_COLOR, typesetMath, typesetMathInSteps, type TypesetOptions } from '../math';

// Only the visible markup is made, without KaTeX's MathML copy for screen
// readers: a card is a button named by its note's name, whose contents are
// not read out, and laying the copy out takes a third or more of the time a
// preview takes to lay out.
const PREVIEW_KATEX: KatexOptions = Object.freeze({ throwOnError: false, errorColor: MATH_ERROR_COLOR, output: 'html' });

// One options object for every preview: typeset formulas are kept per options
// object, so a formula that recurs across cards is typeset once and copied.
const PREVIEW_OPTIONS: TypesetOptions = Object.freeze({ delimiters: LIBRARY_PREVIEW_DELIMITERS, katex: PREVIEW_KATEX });

export function typesetPreview(element: HTMLElement): void {
  typesetMath(element, PREVIEW_OPTIONS);
}

/** The same, in steps of top-level blocks (see typesetMathInSteps). */
export function typesetPreviewInSteps(element: HTMLElement): (more: () => boolean) => boolean {
  return typesetMathInSteps(element, PREVIEW_OPTIONS);
}
