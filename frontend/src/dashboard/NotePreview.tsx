// The preview area of a note card: the cleaned preview HTML with its
// mathematics typeset. The work is done only once the card comes near the
// visible part of the page, so a library of thousands of notes opens quickly.

import { memo, useEffect, useRef } from 'react';
import { sanitizePreview } from './previewHtml';
import { typesetPreview } from './typesetPreview';

type Reveal = () => void;

const waiting = new WeakMap<Element, Reveal>();
let observer: IntersectionObserver | null = null;

/** One observer for all cards; without observers (old engines) every preview shows at once. */
function whenVisible(element: Element, reveal: Reveal): () => void {
  if (typeof IntersectionObserver === 'undefined') {
    reveal();
    return () => {};
  }
  observer ??= new IntersectionObserver(
    (entries) => {
      for (const entry of entries) {
        if (!entry.isIntersecting) continue;
        const show = waiting.get(entry.target);
        waiting.delete(entry.target);
        observer?.unobserve(entry.target);
        show?.();
      }
    },
    { rootMargin: '300px 0px' },
  );
  waiting.set(element, reveal);
  observer.observe(element);
  return () => {
    waiting.delete(element);
    observer?.unobserve(element);
  };
}

export const NotePreview = memo(function NotePreview({ html }: { html: string }) {
  const ref = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    return whenVisible(element, () => {
      element.replaceChildren(sanitizePreview(html));
      try {
        typesetPreview(element);
      } catch (error) {
        // The cleaned text stays readable even when typesetting gives up.
        console.error('Failed to typeset a preview:', error);
      }
    });
  }, [html]);

  return <div ref={ref} className="note-card-preview" />;
});
