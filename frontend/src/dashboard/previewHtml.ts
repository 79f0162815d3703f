// A note's stored preview is untrusted HTML: it may hold anything a note or an
// imported file carried. It is cleaned before it reaches the page, so no
// script, event handler or script-running address in it can ever run.

import DOMPurify from 'dompurify';

/** The preview as a cleaned fragment, parsed in an inert document. */
export function sanitizePreview(html: string): DocumentFragment {
  return DOMPurify.sanitize(html, { RETURN_DOM_FRAGMENT: true }) ?? document.createDocumentFragment();
}

/**
 * Characters of text a card keeps from the start of its preview: more than
 * its preview area shows even where formulas draw much narrower than their
 * source, so nothing visible is lost.
 */
export const CARD_PREVIEW_CHARS = 600;

/**
 * Drops the top-level blocks after the first ones that hold `chars`
 * characters of text: a card shows only the beginning of its preview, and
 * every formula left out is one less to typeset, lay out and keep. The first
 * block always stays; blocks are never cut inside, so no formula is split.
 */
export function trimPreview(fragment: DocumentFragment, chars = CARD_PREVIEW_CHARS): DocumentFragment {
  let kept = 0;
  let node = fragment.firstChild;
  while (node && kept < chars) {
    kept += node.textContent?.length ?? 0;
    node = node.nextSibling;
  }
  while (node) {
    const next = node.nextSibling;
    node.remove();
    node = next;
  }
  return fragment;
}
