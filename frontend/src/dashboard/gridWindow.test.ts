import { describe, expect, it } from 'vitest';
import { gridWindow, type GridLayout } from './gridWindow';

// Four cards a row, 286 px from row to row (270 px cards, 16 px gaps), the grid 100 px down its scroll area.
const layout = (scrollTop: number, viewHeight = 800): GridLayout => ({ columns: 4, rowPitch: 286, gridTop: 100, scrollTop, viewHeight });

describe('gridWindow', () => {
  it.each([
    // count, scrollTop, overscan: the rows drawn and the padding standing in for the rest
    { name: 'top of a long grid', count: 10_000, scrollTop: 0, overscan: 2, start: 0, end: 20, padTop: 0, padBottom: (2500 - 5) * 286 },
    { name: 'middle', count: 10_000, scrollTop: 100 + 286 * 1000 + 10, overscan: 2, start: 998 * 4, end: 1005 * 4, padTop: 998 * 286, padBottom: (2500 - 1005) * 286 },
    { name: 'scrolled to the end', count: 10_000, scrollTop: 100 + 2500 * 286 - 16 - 800, overscan: 2, start: 2495 * 4, end: 10_000, padTop: 2495 * 286, padBottom: 0 },
    { name: 'last row part-filled', count: 10_001, scrollTop: 100 + 2501 * 286 - 16 - 800, overscan: 0, start: 2498 * 4, end: 10_001, padTop: 2498 * 286, padBottom: 0 },
    { name: 'short grid', count: 6, scrollTop: 0, overscan: 2, start: 0, end: 6, padTop: 0, padBottom: 0 },
    { name: 'scrolled past a grid that has shrunk', count: 9, scrollTop: 50_000, overscan: 2, start: 8, end: 9, padTop: 2 * 286, padBottom: 0 },
    { name: 'empty', count: 0, scrollTop: 0, overscan: 2, start: 0, end: 0, padTop: 0, padBottom: 0 },
  ])('$name', ({ name: _name, count, scrollTop, overscan, ...expected }) => {
    expect(gridWindow(count, layout(scrollTop), overscan)).toEqual(expected);
  });

  it('draws a bounded number of cards wherever the view is, and always the cards in view', () => {
    for (let scrollTop = 0; scrollTop < 2500 * 286; scrollTop += 7919) {
      const shown = gridWindow(10_000, layout(scrollTop));
      expect(shown.end - shown.start).toBeLessThanOrEqual(4 * 9);
      const firstVisibleRow = Math.max(0, Math.floor((scrollTop - 100) / 286));
      const lastVisibleRow = Math.min(2499, Math.floor((scrollTop - 100 + 800) / 286));
      expect(shown.start).toBeLessThanOrEqual(firstVisibleRow * 4);
      expect(shown.end).toBeGreaterThanOrEqual(Math.min(10_000, (lastVisibleRow + 1) * 4));
      // the padding and drawn rows add up to the whole grid's height
      expect(shown.padTop + ((shown.end - shown.start) / 4) * 286 + shown.padBottom).toBe(2500 * 286);
    }
  });

  it('draws everything while the layout is unknown', () => {
    expect(gridWindow(50, { ...layout(0), rowPitch: 0 })).toEqual({ start: 0, end: 50, padTop: 0, padBottom: 0 });
  });
});
