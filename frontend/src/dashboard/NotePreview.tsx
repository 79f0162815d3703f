// The preview area of a note card: the cleaned preview HTML with its
// mathematics typeset. The work is done only once the card comes near the
// visible part of the page, so a library of thousands of notes opens quickly,
// and in short slices, so a scroll jump never holds the page. Only the
// beginning a card can show is typeset. A preview typeset once is kept
// (previewCache.ts) and shown again by copying it.

import { memo, useEffect, useRef } from 'react';
import { cachedPreview, keepPreview } from './previewCache';
import { sanitizePreview, trimPreview } from './previewHtml';
import { scrollRootOf } from './scrollRoot';
import { queuePreviewWork, whenNotScrolling, type PreviewWork } from './previewQueue';
import { previewWarmUp } from './previewWarmUp';
import { typesetPreviewInSteps } from './typesetPreview';

type Reveal = () => void;

const waiting = new WeakMap<Element, Reveal>();
/** One observer per scroll area, shared by all the cards in it. */
const observers = new Map<Element | null, IntersectionObserver>();

function observerFor(root: Element | null): IntersectionObserver {
  let observer = observers.get(root);
  if (!observer) {
    const created = new IntersectionObserver(
      (entries) => {
        for (const entry of entries) {
          if (!entry.isIntersecting) continue;
          const show = waiting.get(entry.target);
          waiting.delete(entry.target);
          created.unobserve(entry.target);
          show?.();
        }
      },
      { root, rootMargin: '300px 0px' },
    );
    observers.set(root, created);
    observer = created;
  }
  return observer;
}

/** Runs reveal once the element comes near view; without observers (old engines) at once. */
function whenVisible(element: Element, reveal: Reveal): () => void {
  if (typeof IntersectionObserver === 'undefined') {
    reveal();
    return () => {};
  }
  const observer = observerFor(scrollRootOf(element));
  waiting.set(element, reveal);
  observer.observe(element);
  return () => {
    waiting.delete(element);
    observer.unobserve(element);
  };
}

/**
 * How long one step of typesetting a preview may run before the page is given
 * back; with the layout of the preview after its last step, well inside a frame.
 */
export const TYPESET_STEP_MS = 8;

let warmedUp = false;

/** Queues the warm-up of typesetting once, before the first preview's work. */
function warmUpOnce() {
  if (warmedUp) return;
  warmedUp = true;
  for (const step of previewWarmUp()) queuePreviewWork(step);
}

export const NotePreview = memo(function NotePreview({ html }: { html: string }) {
  const ref = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    let withdraw = () => {};
    const reveal = () => {
      warmUpOnce();
      // Kept previews come back in slices too: after a jump, a screen of them
      // copied at once would hold the page as long as typesetting does.
      withdraw = queuePreviewWork(() => {
        const kept = cachedPreview(html);
        if (kept) {
          element.replaceChildren(kept);
          return;
        }
        // Typeset apart from the page, a few blocks per task, and shown whole.
        const typeset = document.createElement('div');
        typeset.append(trimPreview(sanitizePreview(html)));
        const step = typesetPreviewInSteps(typeset);
        const next = (): PreviewWork | void => {
          const end = performance.now() + TYPESET_STEP_MS;
          let typesetWhole = true;
          try {
            if (step(() => performance.now() < end)) return next;
          } catch (error) {
            // The cleaned text stays readable even when typesetting gives up.
            console.error('Failed to typeset a preview:', error);
            typesetWhole = false;
          }
          element.replaceChildren(...typeset.childNodes);
          if (typesetWhole) keepPreview(html, element);
        };
        return next();
      });
    };
    let stopWatching = () => {};
    // A card drawn while the page scrolls watches only once it stops, if it is still drawn then.
    const stopWaiting = whenNotScrolling(() => (stopWatching = whenVisible(element, reveal)));
    return () => {
      stopWaiting();
      stopWatching();
      withdraw();
    };
  }, [html]);

  // A card scrolled out of the drawn rows lets its typeset formulas go at
  // once, rather than whenever the engine collects the card's element.
  useEffect(() => {
    const element = ref.current;
    return () => element?.replaceChildren();
  }, []);

  return <div ref={ref} className="note-card-preview" />;
});
