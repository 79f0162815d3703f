// Which drawn blocks of a long note go back to stand-ins. A block far out of
// view holds its elements, typeset formulas and images for nothing; once it
// is several screens away it is un-drawn, unless the user is working with
// it: editing or focusing something in it, having it selected, or being
// taken to it by a scroll that follows it.

import type { BlockId, BlockList } from '../model/types';

/** How many screens beyond the view a block must be before it is un-drawn. */
export const UNDRAW_SCREENS = 3;

/** At most this many blocks are un-drawn in one frame (unmounting costs time too). */
export const MAX_UNDRAWN_PER_FRAME = 24;

/**
 * The distance beyond the visible part of the canvas at which drawn blocks
 * are un-drawn: several screens, and always a screen beyond the distance at
 * which blocks are drawn, so that no block is drawn and un-drawn in turn at
 * one scroll position.
 */
export function undrawMarginPx(viewHeightPx: number, drawMarginPx: number): number {
  const view = Math.max(0, viewHeightPx);
  return Math.ceil(Math.max(UNDRAW_SCREENS * view, drawMarginPx + view));
}

/** The top-level blocks that hold (or are) any of `ids`. */
export function topLevelIdsHolding(blocks: BlockList, ids: Iterable<BlockId>): Set<BlockId> {
  const wanted = new Set(ids);
  const holding = new Set<BlockId>();
  if (wanted.size === 0) return holding;
  const holds = (list: BlockList): boolean =>
    list.some((block) => wanted.has(block.id) || (Array.isArray(block.children) && holds(block.children)));
  for (const block of blocks) if (holds([block])) holding.add(block.id);
  return holding;
}

export interface UndrawCandidates {
  /** Top-level blocks the far watch last saw beyond the un-draw distance, in any order. */
  far: Iterable<BlockId>;
  isDrawn: (id: BlockId) => boolean;
  /** Whether the user is working with the block (edits, focuses, selected, followed). */
  kept: (id: BlockId) => boolean;
  limit?: number;
}

/** The far blocks to un-draw now: drawn, not kept, at most `limit` of them. */
export function blocksToUndraw({ far, isDrawn, kept, limit = MAX_UNDRAWN_PER_FRAME }: UndrawCandidates): BlockId[] {
  const chosen: BlockId[] = [];
  for (const id of far) {
    if (chosen.length >= limit) break;
    if (isDrawn(id) && !kept(id)) chosen.push(id);
  }
  return chosen;
}
