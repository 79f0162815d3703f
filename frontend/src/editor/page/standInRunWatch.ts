// The watch of the stand-ins near the view. The engine is asked only whether
// each run of stand-ins (`standInRuns.ts`) meets the near region: watching
// every stand-in made it intersect hundreds of boxes with the view in every
// frame, each keystroke's included. Which stand-ins of a run that meets it
// are near is worked out from the run's geometry, again whenever the canvas
// scrolls or is resized while some run meets it, and when runs change. A
// stand-in that comes near is requested from the drawing; one that leaves
// the near region before its turn is cancelled.

import { STAND_IN_CLASS } from '../context/scrollBlockIntoView';
import type { BlockId } from '../model/types';
import type { BlockDrawing } from './blockDrawing';
import { CanvasGeometry, type CanvasElements } from './canvasGeometry';
import { oncePerFrame } from './oncePerFrame';
import { childrenWithin } from './runNearRange';

/** How far beyond the visible part of the canvas blocks are drawn ahead, in pixels. */
export const NEAR_VIEW_MARGIN_PX = 1200;

const idOf = (standIn: HTMLElement): BlockId => Number(standIn.dataset.blockId);

export class StandInRunWatch {
  private observer: IntersectionObserver | null = null;
  /** Runs that may meet the near region (just mounted, or reported meeting it), with their stand-ins the last pass found near. */
  private readonly runs = new Map<HTMLElement, Set<HTMLElement>>();
  /** Blocks whose stand-in was near and went away (its run split, joined another or was drawn): looked up after the next pass. */
  private readonly gone = new Set<BlockId>();
  /** The canvas followed for scrolling and resizing, while some run may meet the near region. */
  private followed: HTMLElement | null = null;
  private resizeObserver: ResizeObserver | null = null;

  constructor(
    private readonly drawing: BlockDrawing,
    private readonly elements: () => CanvasElements | null,
  ) {}

  watch(run: HTMLElement): () => void {
    if (typeof IntersectionObserver === 'undefined') {
      // Nothing can tell where the view is: draw everything.
      this.drawing.drawAll();
      return () => {};
    }
    this.observer ??= new IntersectionObserver(this.onEntries, {
      root: run.closest('.canvas'),
      rootMargin: `${NEAR_VIEW_MARGIN_PX}px 0px`,
    });
    this.observer.observe(run);
    // Looked at in the next pass already: a stand-in that moved into it from another run is found near there.
    this.runs.set(run, new Set());
    this.queuePass();
    return () => {
      this.observer?.unobserve(run);
      for (const standIn of this.runs.get(run) ?? []) this.gone.add(idOf(standIn));
      this.runs.delete(run);
      this.queuePass();
    };
  }

  /** Looks again, in the next frame, which stand-ins are near: runs changed, or the zoom did. */
  recheck(): void {
    if (this.runs.size > 0) this.queuePass();
  }

  disconnect(): void {
    this.observer?.disconnect();
    this.observer = null;
    this.runs.clear();
    this.gone.clear();
    this.follow(null);
  }

  private readonly onEntries = (entries: IntersectionObserverEntry[]) => {
    for (const entry of entries) {
      const run = entry.target as HTMLElement;
      if (!run.isConnected) continue;
      const near = this.runs.get(run);
      if (entry.isIntersecting) this.runs.set(run, near ?? new Set());
      else if (near) {
        this.update(run, near, new Set());
        this.runs.delete(run);
      }
    }
    this.pass();
  };

  private readonly queuePass = oncePerFrame(() => this.pass());

  private pass() {
    const elements = this.elements();
    if (!elements) return;
    if (this.runs.size > 0) {
      const { canvas, layer, zoom } = elements;
      const geometry = new CanvasGeometry(layer, zoom);
      // The canvas is outside the zoomed layer: its box and the margin are true pixels, turned into the layer's here.
      const viewTop = canvas.getBoundingClientRect().top + canvas.clientTop;
      const top = geometry.point(0, viewTop - NEAR_VIEW_MARGIN_PX).y;
      const bottom = geometry.point(0, viewTop + canvas.clientHeight + NEAR_VIEW_MARGIN_PX).y;
      for (const [run, near] of this.runs) this.runs.set(run, this.update(run, near, nearStandIns(run, geometry, top, bottom)));
    }
    this.settleGone();
    this.follow(this.runs.size > 0 ? elements.canvas : null);
  }

  /** Requests the stand-ins that came near and cancels those that left; returns those near now. */
  private update(run: HTMLElement, before: Set<HTMLElement>, now: Set<HTMLElement>): Set<HTMLElement> {
    for (const standIn of before) {
      if (now.has(standIn)) continue;
      if (standIn.parentElement === run) this.drawing.cancel(idOf(standIn));
      else this.gone.add(idOf(standIn));
    }
    for (const standIn of now) if (!before.has(standIn)) this.drawing.request(idOf(standIn));
    return now;
  }

  /** A block whose near stand-in went away is cancelled if it stands in elsewhere, not near. */
  private settleGone() {
    for (const id of this.gone) {
      const standIn = document.getElementById(`block-${id}`);
      if (!standIn?.classList.contains(STAND_IN_CLASS)) continue;
      const run = standIn.parentElement;
      if (!(run && this.runs.get(run)?.has(standIn))) this.drawing.cancel(id);
    }
    this.gone.clear();
  }

  private follow(canvas: HTMLElement | null) {
    if (canvas === this.followed) return;
    this.followed?.removeEventListener('scroll', this.queuePass);
    this.resizeObserver?.disconnect();
    this.followed = canvas;
    if (!canvas) return;
    canvas.addEventListener('scroll', this.queuePass, { passive: true });
    if (typeof ResizeObserver !== 'undefined') {
      this.resizeObserver ??= new ResizeObserver(this.queuePass);
      this.resizeObserver.observe(canvas);
    }
  }
}

/** The stand-ins of a run that meet `top`..`bottom` (the layer's unzoomed pixels). */
function nearStandIns(run: HTMLElement, geometry: CanvasGeometry, top: number, bottom: number): Set<HTMLElement> {
  const standIns = run.children as HTMLCollectionOf<HTMLElement>;
  const near = new Set<HTMLElement>();
  if (standIns.length === 0) return near;
  // Offsets are unzoomed pixels like the range; the first stand-in's box places them in the layer.
  const origin = geometry.box(standIns[0]).top - standIns[0].offsetTop;
  const stacked = { count: standIns.length, top: (i: number) => standIns[i].offsetTop, height: (i: number) => standIns[i].offsetHeight };
  const { first, end } = childrenWithin(stacked, origin, top, bottom);
  for (let i = first; i < end; i++) near.add(standIns[i]);
  return near;
}
