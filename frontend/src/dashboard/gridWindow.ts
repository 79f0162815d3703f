// Which cards of a long grid are drawn: the rows that meet the visible part of
// the scroll area plus a few rows either side, so the page holds a fixed
// number of cards whatever the size of the library. The rows above and below
// are stood in for by padding of the same height, so the scrollbar and the
// scroll position behave as if every card were there.

/** What the grid measured of itself and its scroll area, in pixels. */
export interface GridLayout {
  /** Cards per row. */
  columns: number;
  /** From the top of one row to the top of the next (card height plus gap). */
  rowPitch: number;
  /** Where the grid's first row starts, in the scroll area's content. */
  gridTop: number;
  /** The scroll area's scroll position and visible height. */
  scrollTop: number;
  viewHeight: number;
}

export interface GridWindow {
  /** The first card drawn and one past the last, as indexes into the grid's list. */
  start: number;
  end: number;
  /** Padding that stands in for the rows not drawn. */
  padTop: number;
  padBottom: number;
}

/** Rows drawn beyond each edge of the view: enough that Tab and arrow keys always find the next card drawn. */
export const OVERSCAN_ROWS = 2;

export function gridWindow(count: number, layout: GridLayout, overscanRows = OVERSCAN_ROWS): GridWindow {
  const columns = Math.max(1, Math.floor(layout.columns));
  const rows = Math.ceil(count / columns);
  if (rows === 0 || !(layout.rowPitch > 0)) return { start: 0, end: count, padTop: 0, padBottom: 0 };
  const top = layout.scrollTop - layout.gridTop;
  const bottom = top + Math.max(0, layout.viewHeight);
  const firstRow = clamp(Math.floor(top / layout.rowPitch) - overscanRows, 0, rows - 1);
  const lastRow = clamp(Math.ceil(bottom / layout.rowPitch) + overscanRows, firstRow + 1, rows);
  return {
    start: firstRow * columns,
    end: Math.min(count, lastRow * columns),
    padTop: firstRow * layout.rowPitch,
    padBottom: (rows - lastRow) * layout.rowPitch,
  };
}

function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}
