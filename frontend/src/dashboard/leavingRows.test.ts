import { describe, expect, it } from 'vitest';
import type { GridWindow } from './gridWindow';
import { drawnRows, indexOfDrawn, nextLeavingRows, withoutFarthestRow, type DrawnRows, type LeavingRows } from './leavingRows';

// 4 columns, rows 100 px apart, 1,000 rows: row r holds cards 4r to 4r + 3.
const COLUMNS = 4;
const PITCH = 100;
const ROWS = 1000;
const rows = (first: number, last: number): GridWindow => ({
  start: first * COLUMNS,
  end: last * COLUMNS,
  padTop: first * PITCH,
  padBottom: (ROWS - last) * PITCH,
});
const leavingOf = (first: number, last: number): LeavingRows => ({ start: first * COLUMNS, end: last * COLUMNS, columns: COLUMNS, rowPitch: PITCH });
const EMPTY: GridWindow = { start: 0, end: 0, padTop: 0, padBottom: 0 };

describe('nextLeavingRows', () => {
  it.each([
    ['a scroll that keeps cards in view leaves nothing', rows(10, 17), null, rows(14, 21), null],
    ['an empty window leaves nothing', EMPTY, null, rows(500, 507), null],
    ['a jump to just past the window leaves it', rows(10, 17), null, rows(17, 24), leavingOf(10, 17)],
    ['a jump up leaves the window', rows(500, 507), null, rows(10, 17), leavingOf(500, 507)],
    // The window shown meanwhile had no time to typeset; the rows already going keep going.
    ['a second jump keeps the rows already leaving', rows(500, 507), leavingOf(0, 7), rows(800, 807), leavingOf(0, 7)],
    ['a scroll keeps them while they stay apart from the window', rows(500, 507), leavingOf(0, 7), rows(502, 509), leavingOf(0, 7)],
    ['a window that reaches them ends them', rows(10, 17), leavingOf(0, 7), rows(5, 12), null],
    ['a window that reaches them after a jump leaves the one before', rows(500, 507), leavingOf(0, 7), rows(4, 11), leavingOf(500, 507)],
  ])('%s', (_, previous, leaving, next, expected) => {
    expect(nextLeavingRows(previous, leaving, next, COLUMNS, PITCH)).toEqual(expected);
  });

  it('lets rows drawn in another shape go at once', () => {
    const wider = { ...leavingOf(0, 7), columns: 5 };
    expect(nextLeavingRows(rows(500, 507), wider, rows(800, 807), COLUMNS, PITCH)).toEqual(leavingOf(500, 507));
  });
});

describe('withoutFarthestRow', () => {
  it.each([
    ['above the window drops the first row', leavingOf(0, 7), rows(500, 507), leavingOf(1, 7)],
    ['below the window drops the last row', leavingOf(500, 507), rows(0, 7), leavingOf(500, 506)],
    ['ends with the last row', leavingOf(3, 4), rows(500, 507), null],
    // 3,998 cards: the last row holds two.
    ['below the window drops a last row that is not full', { ...leavingOf(993, 999), end: 3998 }, rows(0, 7), leavingOf(993, 999)],
  ])('%s', (_, leaving, shown, expected) => {
    expect(withoutFarthestRow(leaving, shown)).toEqual(expected);
  });
});

const heightOf = (drawn: DrawnRows) =>
  drawn.padTop + drawn.padBottom + drawn.ranges.reduce((sum, [s, e]) => sum + Math.ceil((e - s) / COLUMNS) * PITCH, 0);

describe('drawnRows', () => {
  it('draws the window alone when no rows are leaving', () => {
    expect(drawnRows(rows(500, 507), null)).toEqual({ ranges: [[2000, 2028]], padTop: 50_000, padBottom: 49_300 });
  });

  it.each([
    // After a jump down the old rows sit right above the new ones, in place of padding.
    ['down', leavingOf(0, 7), rows(500, 507), { ranges: [[0, 28], [2000, 2028]], padTop: 49_300, padBottom: 49_300 }],
    // After a jump up they sit right below.
    ['up', leavingOf(500, 507), rows(0, 7), { ranges: [[0, 28], [2000, 2028]], padTop: 0, padBottom: 98_600 }],
    ['down, with two of the rows gone', leavingOf(2, 7), rows(500, 507), { ranges: [[8, 28], [2000, 2028]], padTop: 49_500, padBottom: 49_300 }],
  ])('after a jump %s keeps the grid its height and the new rows where the window puts them', (_, leaving, next, expected) => {
    const drawn = drawnRows(next, leaving);
    expect(drawn).toEqual(expected);
    expect(heightOf(drawn)).toBe(ROWS * PITCH);
    // The first new card starts where the window alone would put it.
    const ownRange = drawn.ranges.findIndex(([s]) => s === next.start);
    const above = drawn.ranges.slice(0, ownRange).reduce((sum, [s, e]) => sum + Math.ceil((e - s) / COLUMNS) * PITCH, 0);
    expect(drawn.padTop + above).toBe(next.padTop);
  });

  it('counts a last row that is not full as a whole row', () => {
    const last = { start: 3992, end: 3998, columns: COLUMNS, rowPitch: PITCH };
    const shown = { start: 0, end: 28, padTop: 0, padBottom: (ROWS - 7) * PITCH };
    expect(drawnRows(shown, last).padBottom).toBe((ROWS - 9) * PITCH);
  });
});

describe('indexOfDrawn', () => {
  const drawn = { ranges: [[8, 12], [400, 403]] as [number, number][], padTop: 0, padBottom: 0 };

  it.each([
    [0, 8],
    [3, 11],
    [4, 400],
    [6, 402],
    [7, -1],
  ])('the card at position %i of the grid is card %i', (position, index) => {
    expect(indexOfDrawn(drawn, position)).toBe(index);
  });
});
