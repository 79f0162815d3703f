// Preparing stored HTML for display in view mode.

import DOMPurify from 'dompurify';

/** Removes scripts, event handlers and script-running addresses; keeps link targets. */
export function sanitizeFieldHtml(html: string): string {
  return DOMPurify.sanitize(html, { ADD_ATTR: ['target'] });
}

/**
 * Whether a field shows the hint: judged on what view mode would show (the
 * sanitised HTML), so a field holding only something sanitising removes (an
 * iframe, a script) shows the hint rather than nothing at all. An image
 * counts as content.
 */
export function isBlankFieldHtml(html: string): boolean {
  return html.trim() === '' || isBlankShownHtml(sanitizeFieldHtml(html));
}

/** The same test on HTML already sanitised. */
export function isBlankShownHtml(shown: string): boolean {
  if (shown.trim() === '') return true;
  // A parsed document is inert: nothing in it loads or runs.
  const body = new DOMParser().parseFromString(shown, 'text/html').body;
  return (body.textContent ?? '').trim() === '' && body.querySelector('img, svg, video') === null;
}
