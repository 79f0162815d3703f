// Typesetting of note previews on the cards: "$$" and "$" pairs, both drawn
// inline so a card keeps its compact lines; a formula that does not parse is
// drawn in place in red instead of stopping the rest. No trusted commands:
// a preview never needs links or HTML from inside a formula.

import 'katex/dist/katex.min.css';
import { LIBRARY_PREVIEW_DELIMITERS, MATH_ERROR_COLOR, typesetMath } from '../math';

export function typesetPreview(element: HTMLElement): void {
  typesetMath(element, {
    delimiters: LIBRARY_PREVIEW_DELIMITERS,
    katex: { throwOnError: false, errorColor: MATH_ERROR_COLOR },
  });
}
