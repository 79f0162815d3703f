// Typesetting of note previews on the cards: "$$" and "$" pairs, both drawn
// inline so a card keeps its compact lines; a formula that does not parse is
// drawn in place in red instead of stopping the rest. No trusted commands:
// a preview never needs links or HTML from inside a formula.

import 'katex/dist/katex.min.css';
import { LIBRARY_PREVIEW_DELIMITERS, MATH_ERROR_COLOR, typesetMath, type TypesetOptions } from '../math';

// One options object for every preview: typeset formulas are kept per options
// object, so a formula that recurs across cards is typeset once and copied.
const PREVIEW_OPTIONS: TypesetOptions = Object.freeze({
  delimiters: LIBRARY_PREVIEW_DELIMITERS,
  katex: Object.freeze({ throwOnError: false, errorColor: MATH_ERROR_COLOR }),
});

export function typesetPreview(element: HTMLElement): void {
  typesetMath(element, PREVIEW_OPTIONS);
}
