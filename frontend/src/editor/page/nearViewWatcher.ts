// Which top-level blocks of the canvas come near the view and which drawn
// ones went far from it: the stand-ins near the view are handed to the
// drawing (`standInRunWatch.ts`), and drawn blocks far out of view are
// un-drawn.

import type { Block, BlockId } from '../model/types';
import type { BlockDrawing } from './blockDrawing';
import type { CanvasElements } from './canvasGeometry';
import { oncePerFrame } from './oncePerFrame';
import { NEAR_VIEW_MARGIN_PX, StandInRunWatch } from './standInRunWatch';
import { blocksToUndraw, MAX_UNDRAWN_PER_FRAME, undrawMarginPx } from './undrawRules';

/** What the far watch asks the page before it un-draws blocks. */
export interface UndrawPolicy {
  /** Answers, for this frame, whether the user works with a top-level block (given with its element). */
  keeper: () => (id: BlockId, element: Element) => boolean;
  /** The current record of a top-level block. */
  blockOf: (id: BlockId) => Block | undefined;
}

/**
 * Tells the drawing which stand-ins come near the view and which go out of
 * reach, and which drawn blocks went far out of view (to be un-drawn).
 */
export class NearViewWatcher {
  private readonly near: StandInRunWatch;
  private farObserver: IntersectionObserver | null = null;
  private readonly ids = new WeakMap<Element, BlockId>();
  /** Drawn top-level blocks by id, and those of them beyond the un-draw distance. */
  private readonly drawnElements = new Map<BlockId, Element>();
  private readonly far = new Set<BlockId>();

  constructor(
    private readonly drawing: BlockDrawing,
    elements: () => CanvasElements | null,
    private readonly policy: UndrawPolicy | null = null,
  ) {
    this.near = new StandInRunWatch(drawing, elements);
  }

  /** Watches a run of stand-ins for those of them that come near the view. */
  watchRun(run: HTMLElement): () => void {
    return this.near.watch(run);
  }

  /** Runs changed (blocks drawn or standing in again) or the zoom did: looks again which stand-ins are near. */
  runsMoved(): void {
    this.near.recheck();
  }

  /** Watches a drawn block for going far out of view. */
  watchDrawn(element: Element, id: BlockId): () => void {
    if (!this.policy || typeof IntersectionObserver === 'undefined') return () => {};
    const canvas = element.closest('.canvas');
    this.farObserver ??= new IntersectionObserver(this.onFarEntries, {
      root: canvas,
      rootMargin: `${undrawMarginPx(canvas?.clientHeight ?? window.innerHeight, NEAR_VIEW_MARGIN_PX)}px 0px`,
    });
    this.ids.set(element, id);
    this.drawnElements.set(id, element);
    this.farObserver.observe(element);
    return () => {
      this.farObserver?.unobserve(element);
      if (this.drawnElements.get(id) === element) {
        this.drawnElements.delete(id);
        this.far.delete(id);
      }
    };
  }

  /** Looks again for far blocks to un-draw (after printing, say). */
  recheck(): void {
    if (this.far.size > 0) this.queuePass();
  }

  disconnect(): void {
    this.near.disconnect();
    this.farObserver?.disconnect();
    this.farObserver = null;
  }

  private readonly onFarEntries = (entries: IntersectionObserverEntry[]) => {
    for (const entry of entries) {
      const id = this.ids.get(entry.target);
      if (id === undefined || this.drawnElements.get(id) !== entry.target) continue;
      if (entry.isIntersecting) this.far.delete(id);
      else this.far.add(id);
    }
    if (this.far.size > 0) this.queuePass();
  };

  private readonly queuePass = oncePerFrame(() => this.undrawFar());

  private undrawFar() {
    const policy = this.policy;
    if (!policy || this.drawing.drawsEverything()) return;
    const kept = policy.keeper();
    const chosen = blocksToUndraw({
      far: this.far,
      isDrawn: this.drawing.isDrawn,
      kept: (id) => {
        const element = this.drawnElements.get(id);
        return !element?.isConnected || kept(id, element);
      },
    });
    const heights: { block: Block; height: number }[] = [];
    for (const id of chosen) {
      const block = policy.blockOf(id);
      const element = this.drawnElements.get(id) as HTMLElement | undefined;
      if (block && element) heights.push({ block, height: element.offsetHeight });
    }
    this.drawing.undraw(heights);
    if (chosen.length === MAX_UNDRAWN_PER_FRAME) this.queuePass();
  }
}
