// Typesetting of note previews on the cards: "$$" and "$" pairs, both drawn
// inline so a card keeps its compact lines; a formula that does not parse is
// drawn in place in red instead of stopping the rest.

import renderMathInElement from 'katex/contrib/auto-render';
import 'katex/dist/katex.min.css';

export const PREVIEW_DELIMITERS = [
  { left: '$$', right: '$$', display: false },
  { left: '$', right: '$', display: false },
];

export function typesetPreview(element: HTMLElement): void {
  renderMathInElement(element, { delimiters: PREVIEW_DELIMITERS, throwOnError: false, errorColor: '#ef4444' });
}
