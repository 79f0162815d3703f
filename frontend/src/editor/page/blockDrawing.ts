// Which top-level blocks of the open note are drawn for real. A long note
// opens with only the blocks near the top drawn; the others stand in as
// empty boxes of about their height and are drawn as they come near the
// view, a few per frame so that no frame grows long. A drawn block that
// goes far out of view turns back into a stand-in of its measured height,
// so that a long note scrolled through does not keep every block in memory.

import type { Block, BlockId } from '../model/types';

/** Work per frame when a slice of blocks is drawn; the batch size adapts to keep within it. */
export const SLICE_BUDGET_MS = 12;
const MAX_BATCH = 32;

export interface FrameScheduler {
  /** Runs `callback` before the next frame is painted. */
  nextFrame: (callback: () => void) => void;
  now: () => number;
  /** Applies a change to what is drawn and draws it before returning. */
  commit: (apply: () => void) => void;
}

export const browserFrames: FrameScheduler = {
  nextFrame: (callback) => requestAnimationFrame(() => callback()),
  now: () => performance.now(),
  commit: (apply) => apply(),
};

export class BlockDrawing {
  private readonly drawn = new Set<BlockId>();
  /** The height each un-drawn block had, with the record it was measured for. */
  private readonly measured = new Map<BlockId, { block: Block; height: number }>();
  private everything = false;
  private readonly pending = new Set<BlockId>();
  private frameQueued = false;
  private batch = 2;
  private version = 0;
  private readonly listeners = new Set<() => void>();

  constructor(private readonly frames: FrameScheduler = browserFrames) {}

  isDrawn = (id: BlockId): boolean => this.everything || this.drawn.has(id);

  /** Whether every block is drawn (while printing): nothing is un-drawn then. */
  drawsEverything = (): boolean => this.everything;

  /** The height the block had when it was last un-drawn, if the block has not changed since. */
  measuredHeight(block: Block): number | undefined {
    const known = this.measured.get(block.id);
    return known?.block === block ? known.height : undefined;
  }

  /** Grows by one whenever blocks are drawn or un-drawn (their elements are replaced). */
  getVersion = (): number => this.version;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** Marks blocks drawn by the render now running: no one is told. */
  markDrawn(ids: Iterable<BlockId>): void {
    for (const id of ids) this.drawn.add(id);
  }

  /** Draws these blocks at once. */
  drawNow(ids: Iterable<BlockId>): void {
    let changed = false;
    for (const id of ids) {
      this.pending.delete(id);
      if (!this.isDrawn(id)) {
        this.drawn.add(id);
        changed = true;
      }
    }
    if (changed) this.changed();
  }

  /** Draws every block, present and future (before printing, or where nothing reports the view). */
  drawAll(): void {
    if (this.everything) return;
    this.everything = true;
    this.pending.clear();
    this.changed();
  }

  /** Draws only what was drawn before `drawAll` and the given blocks (after printing). */
  stopDrawingAll(keep: Iterable<BlockId>): void {
    if (!this.everything) return;
    for (const id of keep) this.drawn.add(id);
    this.everything = false;
    this.changed();
  }

  /** Turns drawn blocks back into stand-ins of the measured heights, drawing them again as they come near. */
  undraw(heights: Iterable<{ block: Block; height: number }>): void {
    const leaving = [...heights].filter((entry) => this.drawn.has(entry.block.id));
    if (this.everything || leaving.length === 0) return;
    this.frames.commit(() => {
      for (const entry of leaving) {
        this.drawn.delete(entry.block.id);
        this.measured.set(entry.block.id, entry);
      }
      this.changed();
    });
  }

  /** Asks for a block to be drawn in one of the next frames. */
  request(id: BlockId): void {
    if (this.isDrawn(id) || this.pending.has(id)) return;
    this.pending.add(id);
    this.queueFrame();
  }

  /** Forgets a request for a block that went out of reach before its turn. */
  cancel(id: BlockId): void {
    this.pending.delete(id);
  }

  private queueFrame() {
    if (this.frameQueued) return;
    this.frameQueued = true;
    this.frames.nextFrame(() => this.slice());
  }

  private slice() {
    this.frameQueued = false;
    const take: BlockId[] = [];
    for (const id of this.pending) {
      if (take.length >= this.batch) break;
      take.push(id);
    }
    if (take.length === 0) return;
    const start = this.frames.now();
    this.frames.commit(() => this.drawNow(take));
    const spent = this.frames.now() - start;
    if (spent < SLICE_BUDGET_MS / 2) this.batch = Math.min(MAX_BATCH, this.batch * 2);
    else if (spent > SLICE_BUDGET_MS) this.batch = Math.max(1, Math.floor(this.batch / 2));
    if (this.pending.size > 0) this.queueFrame();
  }

  private changed() {
    this.version++;
    for (const listener of this.listeners) listener();
  }
}
