// Typeset previews kept for reuse, by their stored HTML: a card that scrolls
// out of the drawn rows and back, or comes back after a reload of the lists,
// shows its preview again by copying nodes instead of cleaning and typesetting
// it again. A preview that changes has new HTML and so a new entry. Typeset
// formulas are large (a short preview can become tens of kilobytes of markup),
// so the cache is bounded by the size of what it keeps as well as by its
// number of entries; the least recently used go first.

import { BoundedCache } from './boundedCache';

/** Enough for several screens of cards either side of the view. */
export const PREVIEW_CACHE_ENTRIES = 240;
/** Characters of typeset markup kept in all: a few megabytes, whatever the size of the library. */
export const PREVIEW_CACHE_MARKUP = 3_000_000;

const cache = new BoundedCache<DocumentFragment>({ maxCost: PREVIEW_CACHE_MARKUP, maxEntries: PREVIEW_CACHE_ENTRIES });

/** A fresh copy of the typeset preview for this HTML, or null when none is kept. */
export function cachedPreview(html: string): DocumentFragment | null {
  const kept = cache.get(html);
  return kept ? (kept.cloneNode(true) as DocumentFragment) : null;
}

/** Keeps a copy of the typeset contents of the element. */
export function keepPreview(html: string, typeset: Element): void {
  const copy = document.createDocumentFragment();
  for (const child of typeset.childNodes) copy.appendChild(child.cloneNode(true));
  cache.set(html, copy, typeset.innerHTML.length);
}

/** Forgets every kept preview. */
export function clearPreviewCache(): void {
  cache.clear();
}
