// A top-level block on the canvas: drawn for real once it comes near the
// view, and until then a stand-in of about its height that keeps its
// element id, so scrolling to it and watching it still work.

import { createContext, memo, useCallback, useContext, useSyncExternalStore } from 'react';
import { BlockView } from '../blocks/BlockView';
import { STAND_IN_CLASS } from '../context/scrollBlockIntoView';
import type { Block, BlockId } from '../model/types';
import type { BlockDrawing } from './blockDrawing';
import { estimateBlockHeight } from './standIn';

/** How far beyond the visible part of the canvas blocks are drawn ahead, in pixels. */
export const NEAR_VIEW_MARGIN_PX = 1200;

/** Tells the drawing which stand-ins come near the view and which go out of reach. */
export class NearViewWatcher {
  private observer: IntersectionObserver | null = null;
  private readonly ids = new WeakMap<Element, BlockId>();

  constructor(private readonly drawing: BlockDrawing) {}

  watch(element: Element, id: BlockId): () => void {
    if (typeof IntersectionObserver === 'undefined') {
      // Nothing can tell where the view is: draw everything.
      this.drawing.drawAll();
      return () => {};
    }
    this.observer ??= new IntersectionObserver(this.onEntries, {
      root: element.closest('.canvas'),
      rootMargin: `${NEAR_VIEW_MARGIN_PX}px 0px`,
    });
    this.ids.set(element, id);
    this.observer.observe(element);
    return () => this.observer?.unobserve(element);
  }

  disconnect(): void {
    this.observer?.disconnect();
    this.observer = null;
  }

  private readonly onEntries = (entries: IntersectionObserverEntry[]) => {
    for (const entry of entries) {
      const id = this.ids.get(entry.target);
      if (id === undefined) continue;
      if (entry.isIntersecting) this.drawing.request(id);
      else this.drawing.cancel(id);
    }
  };
}

export interface CanvasDrawing {
  drawing: BlockDrawing;
  watcher: NearViewWatcher;
}

export const CanvasDrawingContext = createContext<CanvasDrawing | null>(null);

export const LazyBlock = memo(function LazyBlock({ block }: { block: Block }) {
  const canvas = useContext(CanvasDrawingContext);
  if (!canvas) throw new Error('LazyBlock must be used within a CanvasDrawingContext');
  const { drawing, watcher } = canvas;
  const id = block.id;
  const drawn = useSyncExternalStore(drawing.subscribe, () => drawing.isDrawn(id));
  const watch = useCallback((element: HTMLDivElement | null) => (element ? watcher.watch(element, id) : undefined), [watcher, id]);
  if (drawn) return <BlockView block={block} parentId={null} />;
  return (
    <div
      ref={watch}
      className={STAND_IN_CLASS}
      id={`block-${id}`}
      data-block-id={id}
      aria-hidden="true"
      style={{ height: estimateBlockHeight(block) }}
    />
  );
});
