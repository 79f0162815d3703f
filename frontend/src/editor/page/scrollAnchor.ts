// Drawing a block in place of its stand-in changes its height. When that
// happens above what the user is reading, everything in view would jump; the
// engine does no scroll anchoring of its own, so the canvas keeps the first
// block in view where it was, by scrolling as much as it moved.

import { TOP_LEVEL_BLOCKS } from './standInRuns';

/** The first top-level block whose lower edge is inside the view: blocks are in order, so a binary search finds it. */
export function firstBlockInView(canvas: Element): HTMLElement | null {
  const blocks = canvas.querySelectorAll<HTMLElement>(TOP_LEVEL_BLOCKS);
  const viewTop = canvas.getBoundingClientRect().top;
  let low = 0;
  let high = blocks.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (blocks[middle].getBoundingClientRect().bottom <= viewTop) low = middle + 1;
    else high = middle;
  }
  return blocks[low] ?? null;
}

/** Runs `apply` (which changes what is drawn, synchronously) and scrolls so that the block in view stays put. */
export function keepingBlockInView(canvas: HTMLElement | null, apply: () => void): void {
  const anchor = canvas ? firstBlockInView(canvas) : null;
  if (!canvas || !anchor || canvas.scrollTop === 0) {
    apply();
    return;
  }
  const id = anchor.id;
  const before = anchor.getBoundingClientRect().top;
  apply();
  // Drawing replaces a stand-in by a new element with the same id.
  const after = () => document.getElementById(id)?.getBoundingClientRect().top ?? before;
  const shift = after() - before;
  if (Math.abs(shift) < 0.5) return;
  canvas.scrollTop += shift;
  // Under a zoom factor the engine may count client and scroll distances apart: correct what is left once.
  const left = after() - before;
  if (Math.abs(left) >= 0.5) canvas.scrollTop += left;
}
