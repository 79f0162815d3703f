// Preparing stored HTML for display in view mode.

import DOMPurify from 'dompurify';

/** Removes scripts, event handlers and script-running addresses; keeps link targets. */
export function sanitizeFieldHtml(html: string): string {
  return DOMPurify.sanitize(html, { ADD_ATTR: ['target'] });
}

/** Whether a field shows the hint: no text but white space, and nothing drawn such as an image. */
export function isBlankFieldHtml(html: string): boolean {
  if (html.trim() === '') return true;
  // A parsed document is inert: nothing in it loads or runs.
  const body = new DOMParser().parseFromString(html, 'text/html').body;
  return (body.textContent ?? '').trim() === '' && body.querySelector('img, geogebra, iframe') === null;
}
