// Typeset previews kept for reuse, by their stored HTML: a card that scrolls
// out of the drawn rows and back, or comes back after a reload of the lists,
// shows its preview again by copying nodes instead of cleaning and typesetting
// it again. A preview that changes has new HTML and so a new entry. The oldest
// entries go first once the cache is full, so its memory stays bounded
// whatever the size of the library.

/** Enough for several screens of cards either side of the view. */
export const PREVIEW_CACHE_ENTRIES = 240;

const cache = new Map<string, DocumentFragment>();

/** A fresh copy of the typeset preview for this HTML, or null when none is kept. */
export function cachedPreview(html: string): DocumentFragment | null {
  const kept = cache.get(html);
  if (!kept) return null;
  // Used again: it moves to the young end.
  cache.delete(html);
  cache.set(html, kept);
  return kept.cloneNode(true) as DocumentFragment;
}

/** Keeps a copy of the typeset contents of the element. */
export function keepPreview(html: string, typeset: Element): void {
  const copy = document.createDocumentFragment();
  for (const child of typeset.childNodes) copy.appendChild(child.cloneNode(true));
  cache.delete(html);
  cache.set(html, copy);
  while (cache.size > PREVIEW_CACHE_ENTRIES) cache.delete(cache.keys().next().value!);
}

/** Forgets every kept preview. */
export function clearPreviewCache(): void {
  cache.clear();
}
