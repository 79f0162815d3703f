// A note's stored preview is untrusted HTML: it may hold anything a note or an
// imported file carried. It is cleaned before it reaches the page, so no
// script, event handler or script-running address in it can ever run.

import DOMPurify from 'dompurify';

/** The preview as a cleaned fragment, parsed in an inert document. */
export function sanitizePreview(html: string): DocumentFragment {
  return DOMPurify.sanitize(html, { RETURN_DOM_FRAGMENT: true }) ?? document.createDocumentFragment();
}
