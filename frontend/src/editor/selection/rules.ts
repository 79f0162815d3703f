// Pure rules of block selection, the block clipboard and dragging: what a
// drag carries, where a paste lands, which blocks a rubber band hits and how
// fast the canvas scrolls near its edges. Everything here works on the model,
// so it holds for blocks that are not drawn yet.

import { childrenOf, findPath, blocksOnPath, selectionClosure, topMostIds } from '../model/tree';
import type { Block, BlockId, BlockList } from '../model/types';

export interface DragSelectionInfo {
  blockIds: BlockId[];
  sourceParentId: BlockId | null;
}

/**
 * The blocks a drag starting on `id` moves: the nearest selected ancestor
 * alone; else, when `id` is selected, every selected block of the same
 * parent in selection order; else `id` alone.
 */
export function dragSelectionInfo(blocks: BlockList, selectedIds: readonly BlockId[], id: BlockId): DragSelectionInfo {
  const path = findPath(blocks, id);
  if (!path) return { blockIds: [id], sourceParentId: null };
  const chain = blocksOnPath(blocks, path);
  const parentOf = (index: number) => (index > 0 ? chain[index - 1].id : null);
  const selected = topMostIds(blocks, selectedIds);
  const chosen = new Set(selected);
  for (let i = chain.length - 2; i >= 0; i--) {
    if (chosen.has(chain[i].id)) return { blockIds: [chain[i].id], sourceParentId: parentOf(i) };
  }
  const parentId = parentOf(chain.length - 1);
  if (!chosen.has(id)) return { blockIds: [id], sourceParentId: parentId };
  const siblings = new Set((parentId === null ? blocks : childrenOf(chain[chain.length - 2]) ?? []).map((b) => b.id));
  return { blockIds: selected.filter((x) => siblings.has(x)), sourceParentId: parentId };
}

/** The blocks with these ids in document order (parents first): what a copy puts on the clipboard. */
export function blocksInDocumentOrder(blocks: BlockList, ids: readonly BlockId[]): Block[] {
  const wanted = new Set(ids);
  const found: Block[] = [];
  const walk = (list: BlockList) => {
    for (const block of list) {
      if (wanted.has(block.id)) found.push(block);
      const children = childrenOf(block);
      if (children) walk(children);
    }
  };
  if (wanted.size > 0) walk(blocks);
  return found;
}

/** Whether a drag over `targetId` (in `targetParentId`) has no drop place there. */
export function isForbiddenDropTarget(
  blocks: BlockList,
  drag: { blockId: BlockId | null; parentId: BlockId | null; selectedIds: readonly BlockId[] | null },
  targetId: BlockId,
  targetParentId: BlockId | null,
): boolean {
  if (drag.blockId === targetId && drag.parentId === targetParentId) return true;
  if (!drag.selectedIds) return false;
  return selectionClosure(blocks, drag.selectedIds).has(targetId);
}

// ---- Rubber band ----

export interface Point {
  x: number;
  y: number;
}

export interface BandRect {
  left: number;
  top: number;
  width: number;
  height: number;
  right: number;
  bottom: number;
}

/** Below this width and height (unzoomed pixels) a band is a click and hits nothing. */
export const BAND_MIN_SIZE = 4;

/** A client point in unzoomed canvas coordinates: its offset from the zoomed content's corner over the zoom. */
export function toCanvasPoint(clientX: number, clientY: number, contentLeft: number, contentTop: number, zoom: number): Point {
  return { x: (clientX - contentLeft) / zoom, y: (clientY - contentTop) / zoom };
}

export function bandRect(start: Point, end: Point): BandRect {
  const left = Math.min(start.x, end.x);
  const top = Math.min(start.y, end.y);
  const right = Math.max(start.x, end.x);
  const bottom = Math.max(start.y, end.y);
  return { left, top, right, bottom, width: right - left, height: bottom - top };
}

export interface MeasuredBox {
  id: BlockId;
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/**
 * The blocks a released band selects: those whose box lies wholly inside
 * it, less every hit inside another hit; nothing for a band that is too small.
 */
export function bandHits(blocks: BlockList, band: BandRect, boxes: readonly MeasuredBox[]): BlockId[] {
  if (band.width < BAND_MIN_SIZE && band.height < BAND_MIN_SIZE) return [];
  const inside = boxes
    .filter((box) => box.left >= band.left && box.right <= band.right && box.top >= band.top && box.bottom <= band.bottom)
    .map((box) => box.id);
  return topMostIds(blocks, [...new Set(inside)]);
}

// ---- Automatic scrolling ----

/** How near the canvas edge (client pixels) the pointer starts scrolling it. */
export const AUTO_SCROLL_ZONE_PX = 70;
/** Scroll per tick with the pointer at the very edge (or beyond it); at the zone's inner end it is 1. */
export const AUTO_SCROLL_MAX_STEP_PX = 20;
export const AUTO_SCROLL_TICK_MS = 10;

/**
 * The scroll per tick for a pointer at `pointerY` over a canvas spanning
 * `top`..`bottom`: negative up, positive down, 0 outside the edge zones or
 * when the canvas cannot go further that way. The step grows with the
 * square of the depth into the zone, so it starts gently and speeds up
 * smoothly toward the edge.
 */
export function autoScrollStep(
  pointerY: number,
  top: number,
  bottom: number,
  canScrollUp: boolean,
  canScrollDown: boolean,
): number {
  const depth = (distance: number) => Math.min(1, Math.max(0, (AUTO_SCROLL_ZONE_PX - distance) / AUTO_SCROLL_ZONE_PX));
  const speed = (d: number) => Math.max(1, Math.round(AUTO_SCROLL_MAX_STEP_PX * d * d));
  const fromTop = pointerY - top;
  const fromBottom = bottom - pointerY;
  if (fromTop < AUTO_SCROLL_ZONE_PX && canScrollUp) return -speed(depth(fromTop));
  if (fromBottom < AUTO_SCROLL_ZONE_PX && canScrollDown) return speed(depth(fromBottom));
  return 0;
}
