// The print page's formulas are typeset while the page is generated, in the
// app's own engine where KaTeX is already compiled and warm, so the view that
// prints the page has nothing left to typeset. The delimiters and KaTeX
// options are the ones the exported page's own script uses (KaTeX is not
// trusted with links or HTML, as there), so formulas look the same.

import { typesetMath } from '../math';
import { PAGE_MATH_DELIMITERS } from './pageScripts';

/** `html` (already sanitised page markup) with its formulas typeset. */
export function typesetPageMath(html: string): string {
  // A template's content is inert: its images do not load and nothing in it runs.
  const template = document.createElement('template');
  template.innerHTML = `<div>${html}</div>`;
  const root = template.content.firstElementChild!;
  // Options made per page: typeset formulas are kept per options object, and
  // these should go with the page rather than stay for the rest of the run.
  // A printed page has no use for the hidden MathML copy of each formula,
  // which would only add to the markup the print view lays out.
  typesetMath(root, { delimiters: PAGE_MATH_DELIMITERS, katex: { throwOnError: false, output: 'html' } });
  return root.innerHTML;
}
