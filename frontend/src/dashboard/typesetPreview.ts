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
  putVerticalListsInFlow(element);
}

/** The same, in steps of top-level blocks (see typesetMathInSteps). */
export function typesetPreviewInSteps(element: HTMLElement): (more: () => boolean) => boolean {
  const step = typesetMathInSteps(element, PREVIEW_OPTIONS);
  return (more) => {
    if (step(more)) return true;
    putVerticalListsInFlow(element);
    return false;
  };
}

/**
 * KaTeX places the rows of a vertical list (the parts of a fraction, limits,
 * scripts) by relative offsets, and in WebKit every positioned element is a
 * layer of its own, which the engine walks on each scroll, layout and paint
 * of the scroll area, in view or not: a typeset card held about 200. The rows
 * are blocks of no height stacked at one place, so an offset can become a top
 * margin of its difference from the offset of the row before, which puts each
 * row where its offset did, but in the flow. (The boxes around the rows are
 * kept in the flow by the dashboard's stylesheet.) A list that draws a line
 * or a brace keeps its rows positioned: its drawing is sized against the row.
 */
function putVerticalListsInFlow(root: ParentNode): void {
  for (const list of root.querySelectorAll<HTMLElement>('.katex .vlist')) {
    if (list.querySelector('svg')) continue;
    let above = 0;
    for (const row of list.children) {
      if (!(row instanceof HTMLElement)) continue;
      // KaTeX gives every offset in em of the row's own size, as a margin is measured.
      const offset = parseFloat(row.style.top) || 0;
      row.style.top = '';
      row.style.position = 'static';
      row.style.marginTop = `${offset - above}em`;
      above = offset;
    }
  }
}
