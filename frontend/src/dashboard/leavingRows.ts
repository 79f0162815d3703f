// After a jump (the new rows share no card with the old ones) the old rows
// stay in the page for a while and go one row per frame, once the previews
// of the new rows are typeset (CardGrid.tsx): taking a screen of
// cards out of the page, typeset previews and all, costs more than drawing the
// new screen (the engine takes apart thousands of boxes), and both in the
// frame that shows the new rows would hold the page for twice as long.
// Meanwhile the old rows sit right next to the new ones, just outside the
// view, in place of padding of the same height, so the new rows are where the
// window puts them and the grid keeps its height; the cards in view do not
// move as the old rows go.

import type { GridWindow } from './gridWindow';

/** The rows of an earlier window still in the page, as card indexes, with the grid's shape they were drawn in. */
export interface LeavingRows {
  start: number;
  end: number;
  columns: number;
  rowPitch: number;
}

/** What the grid draws: ranges of card indexes in page order, and its padding. */
export interface DrawnRows {
  ranges: [start: number, end: number][];
  padTop: number;
  padBottom: number;
}

const heightOf = (rows: LeavingRows) => Math.ceil((rows.end - rows.start) / rows.columns) * rows.rowPitch;

const disjoint = (a: { start: number; end: number }, b: { start: number; end: number }) => a.end <= b.start || b.end <= a.start;

/**
 * The rows still leaving once the window moves from `previous` to `next`.
 * Rows already leaving stay while they share no card with the new window and
 * the grid keeps its shape; the window that had been shown goes at once then,
 * as it has had no time to typeset much. Otherwise, after a jump, the rows of
 * the previous window start leaving.
 */
export function nextLeavingRows(
  previous: GridWindow,
  leaving: LeavingRows | null,
  next: GridWindow,
  columns: number,
  rowPitch: number,
): LeavingRows | null {
  if (leaving && leaving.columns === columns && leaving.rowPitch === rowPitch && disjoint(leaving, next)) return leaving;
  if (previous.end <= previous.start || !disjoint(previous, next)) return null;
  return { start: previous.start, end: previous.end, columns, rowPitch };
}

/** The leaving rows without the one farthest from the window, or null when that was the last. */
export function withoutFarthestRow(leaving: LeavingRows, shown: GridWindow): LeavingRows | null {
  const rows = Math.ceil((leaving.end - leaving.start) / leaving.columns);
  if (rows <= 1) return null;
  // Above the window the farthest row is the first; below it, the last, which may not be full.
  if (leaving.end <= shown.start) return { ...leaving, start: leaving.start + leaving.columns };
  return { ...leaving, end: leaving.start + (rows - 1) * leaving.columns };
}

/** The window's rows with the leaving ones next to them, on the side they left from, in place of padding. */
export function drawnRows(shown: GridWindow, leaving: LeavingRows | null): DrawnRows {
  const own: [number, number] = [shown.start, shown.end];
  if (!leaving) return { ranges: [own], padTop: shown.padTop, padBottom: shown.padBottom };
  const kept: [number, number] = [leaving.start, leaving.end];
  if (leaving.end <= shown.start) return { ranges: [kept, own], padTop: shown.padTop - heightOf(leaving), padBottom: shown.padBottom };
  return { ranges: [own, kept], padTop: shown.padTop, padBottom: shown.padBottom - heightOf(leaving) };
}

/** The index of the grid's card at `position` among the drawn cards. */
export function indexOfDrawn(drawn: DrawnRows, position: number): number {
  let rest = position;
  for (const [start, end] of drawn.ranges) {
    if (rest < end - start) return start + rest;
    rest -= end - start;
  }
  return -1;
}
