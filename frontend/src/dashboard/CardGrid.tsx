// The grid: folder cards first, then note cards, or the line saying there are
// none. Only the rows near the visible part of the page are drawn (see
// gridWindow.ts), so a folder of ten thousand notes holds as many cards in
// the page as one of a hundred, and scrolling anywhere costs one screen. After
// a jump the rows left behind go a row per frame (see leavingRows.ts).

import { memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type RefObject } from 'react';
import { flushSync } from 'react-dom';
import type { LibraryFolder } from '../bridge/types';
import { FolderCard, NoteCard } from './Cards';
import type { DropControl } from './dropTarget';
import { emptyGridLine, folderCountText, isSearching, type Cards } from './gridContents';
import { gridWindow, type GridLayout, type GridWindow } from './gridWindow';
import { drawnRows, indexOfDrawn, nextLeavingRows, withoutFarthestRow, type DrawnRows, type LeavingRows } from './leavingRows';
import { ImportIcon, NewNoteIcon } from './icons';
import { hasPreviewWork } from './previewQueue';
import { scrollRootOf } from './scrollRoot';
import type { DashboardActions } from './useDashboardActions';

/** Cards drawn where nothing is laid out, so the grid cannot measure itself. */
export const UNMEASURED_CARDS = 120;

interface CardGridProps {
  cards: Cards;
  allFolders: LibraryFolder[];
  /** What each folder holds directly, by folder id. */
  counts: Map<string, { folders: number; notes: number }>;
  search: string;
  dragOver: string | null;
  actions: DashboardActions;
  drops: DropControl;
}

export const CardGrid = memo(function CardGrid({ cards, allFolders, counts, search, dragOver, actions, drops }: CardGridProps) {
  const folderNames = useMemo(() => new Map(allFolders.map((f) => [f.id, f.name] as const)), [allFolders]);
  const count = cards.folders.length + cards.files.length;
  const { gridRef, drawn } = useGridWindow(cards);
  useFocusNeighbourOfRemovedCard(gridRef, cards, drawn);

  const cardAt = (index: number) => {
    if (index < cards.folders.length) {
      const folder = cards.folders[index];
      return (
        <FolderCard
          key={folder.id}
          folder={folder}
          contents={folderCountText(counts.get(folder.id) ?? { folders: 0, notes: 0 })}
          highlighted={dragOver === `card:${folder.id}`}
          actions={actions}
          drops={drops}
        />
      );
    }
    const file = cards.files[index - cards.folders.length];
    return (
      <NoteCard
        key={file.id}
        file={file}
        folderName={file.folderId === null ? '' : (folderNames.get(file.folderId) ?? '')}
        actions={actions}
        drops={drops}
      />
    );
  };
  // Until the grid measures itself again, a list that just shrank is drawn as far as it goes.
  const cardsDrawn = [];
  for (const [start, end] of drawn.ranges) {
    for (let index = start; index < Math.min(end, count); index++) cardsDrawn.push(cardAt(index));
  }

  return (
    <>
      <div
        ref={gridRef}
        className="card-grid"
        // Takes the focus when the focused card scrolls out of the drawn rows, so it stays in the grid.
        tabIndex={-1}
        style={{ paddingTop: drawn.padTop, paddingBottom: drawn.padBottom }}
      >
        {cardsDrawn}
      </div>
      {cards.files.length === 0 &&
        (cards.folders.length === 0 && !isSearching(search) ? (
          <EmptyFolder actions={actions} />
        ) : (
          <p className="card-grid-empty">{emptyGridLine(search)}</p>
        ))}
    </>
  );
});

/** Reads the grid's columns, row height and place in its scroll area; null where nothing is laid out. */
function measureGrid(grid: HTMLElement): GridLayout | null {
  const first = grid.firstElementChild;
  if (!first) return null;
  const style = getComputedStyle(grid);
  const columns = style.gridTemplateColumns.split(' ').filter((track) => track.endsWith('px')).length;
  const cardHeight = first.getBoundingClientRect().height;
  if (columns === 0 || !(cardHeight > 0)) return null;
  const root = scrollRootOf(grid);
  const gridBox = grid.getBoundingClientRect();
  const rootTop = root ? root.getBoundingClientRect().top + root.clientTop : 0;
  const scrollTop = root ? root.scrollTop : window.scrollY;
  return {
    columns,
    rowPitch: cardHeight + (parseFloat(style.rowGap) || 0),
    gridTop: gridBox.top - rootTop + scrollTop,
    scrollTop,
    viewHeight: root ? root.clientHeight : window.innerHeight,
  };
}

const sameWindow = (a: GridWindow, b: GridWindow) =>
  a.start === b.start && a.end === b.end && a.padTop === b.padTop && a.padBottom === b.padBottom;

/** The window, and rows of an earlier one still in the page (for the list they were drawn from). */
interface GridRows {
  window: GridWindow;
  leaving: { rows: LeavingRows; list: Cards } | null;
}

/** The cards to draw for the current scroll position, kept up to date as the user scrolls, resizes or moves the focus. */
function useGridWindow(cards: Cards) {
  const count = cards.folders.length + cards.files.length;
  const gridRef = useRef<HTMLDivElement>(null);
  // The first render draws one card: its size, measured before the first
  // paint, tells how many fit, and the grid draws just those. A large
  // library's first screen lays out no cards it does not show.
  const [shown, setShown] = useState<GridRows>(() => ({ window: { start: 0, end: Math.min(count, 1), padTop: 0, padBottom: 0 }, leaving: null }));
  const current = useRef(shown);
  current.current = shown;
  const listRef = useRef(cards);
  listRef.current = cards;
  // Rows left from another list are other cards now: they go at once.
  const leaving = shown.leaving?.list === cards ? shown.leaving.rows : null;
  const drawn = drawnRows(shown.window, leaving);
  const drawnRef = useRef(drawn);
  drawnRef.current = drawn;

  const show = useCallback((state: GridRows) => {
    current.current = state;
    setShown(state);
  }, []);

  const update = useCallback(() => {
    const grid = gridRef.current;
    if (!grid) return;
    const layout = measureGrid(grid);
    const list = listRef.current;
    const total = list.folders.length + list.files.length;
    const next = layout ? gridWindow(total, layout) : { start: 0, end: Math.min(total, UNMEASURED_CARDS), padTop: 0, padBottom: 0 };
    const previous = current.current;
    if (sameWindow(next, previous.window)) return;
    keepFocusInGrid(grid, drawnRef.current, next);
    const stillLeaving = previous.leaving?.list === list ? previous.leaving.rows : null;
    const rows = layout ? nextLeavingRows(previous.window, stillLeaving, next, layout.columns, layout.rowPitch) : null;
    show({ window: next, leaving: rows && { rows, list } });
  }, [show]);

  // Leaving rows go one per frame, each in the task right after a frame, so
  // the frame that shows a jump's new rows pays for none of them; and only in
  // a frame after which no preview is laid out (the queue runs its slices
  // right after a frame too), so that no frame pays for both.
  useEffect(() => {
    if (!leaving) return;
    let frame = 0;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const takeOutOne = () => {
      const { window: shownWindow, leaving: kept } = current.current;
      if (!kept) return;
      const rows = withoutFarthestRow(kept.rows, shownWindow);
      flushSync(() => show({ window: shownWindow, leaving: rows && { rows, list: kept.list } }));
    };
    const onFrame = () => {
      if (hasPreviewWork()) frame = requestAnimationFrame(onFrame);
      else timer = setTimeout(takeOutOne, 0);
    };
    frame = requestAnimationFrame(onFrame);
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [leaving, show]);

  // Measured before the first paint and again whenever the list changes, so no frame shows the wrong rows.
  useLayoutEffect(update, [count, update]);

  useLayoutEffect(() => {
    const grid = gridRef.current;
    if (!grid) return;
    const root = scrollRootOf(grid) ?? window;
    // Scroll events and resizes are handled in the frame about to be painted:
    // the rows for the new position are drawn before it is, not a frame later.
    const updateNow = () => flushSync(update);
    root.addEventListener('scroll', updateNow, { passive: true });
    // Focusing a card scrolls it into view at once; the rows after it must be there before the next key.
    grid.addEventListener('focusin', update);
    const resizes = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(updateNow);
    if (resizes && root instanceof Element) resizes.observe(root);
    resizes?.observe(grid);
    return () => {
      root.removeEventListener('scroll', updateNow);
      grid.removeEventListener('focusin', update);
      resizes?.disconnect();
    };
  }, [update]);

  return { gridRef, drawn };
}

const cardIdAt = (cards: Cards, index: number) =>
  index < cards.folders.length ? cards.folders[index]?.id : cards.files[index - cards.folders.length]?.id;

/**
 * When the card that last had the focus leaves the grid (deleted, moved
 * away) and the focus fell to the page with it, the card that took its
 * place, or the one before it at the end, takes the focus.
 */
function useFocusNeighbourOfRemovedCard(gridRef: RefObject<HTMLDivElement | null>, cards: Cards, drawn: DrawnRows) {
  const last = useRef<{ id: string; index: number } | null>(null);
  const drawnRef = useRef(drawn);
  drawnRef.current = drawn;

  useLayoutEffect(() => {
    const grid = gridRef.current;
    if (!grid) return;
    const onFocusIn = (event: FocusEvent) => {
      const card = event.target;
      if (!(card instanceof HTMLElement) || card.parentElement !== grid || !card.dataset.id) return;
      last.current = { id: card.dataset.id, index: indexOfDrawn(drawnRef.current, Array.prototype.indexOf.call(grid.children, card)) };
    };
    grid.addEventListener('focusin', onFocusIn);
    return () => grid.removeEventListener('focusin', onFocusIn);
  }, [gridRef]);

  useLayoutEffect(() => {
    const grid = gridRef.current;
    const gone = last.current;
    if (!grid || !gone || (document.activeElement && document.activeElement !== document.body)) return;
    const count = cards.folders.length + cards.files.length;
    if (count === 0 || cards.folders.some((f) => f.id === gone.id) || cards.files.some((f) => f.id === gone.id)) return;
    const id = cardIdAt(cards, Math.min(gone.index, count - 1));
    const neighbour = [...grid.children].find((card) => (card as HTMLElement).dataset.id === id);
    if (neighbour instanceof HTMLElement) neighbour.focus();
  }, [gridRef, cards]);
}

/** A focused card about to leave the drawn rows hands the focus to the grid, not to the page's body. */
function keepFocusInGrid(grid: HTMLElement, drawn: DrawnRows, next: GridWindow) {
  const focused = document.activeElement;
  if (!(focused instanceof HTMLElement) || focused.parentElement !== grid) return;
  const index = indexOfDrawn(drawn, Array.prototype.indexOf.call(grid.children, focused));
  if (index < next.start || index >= next.end) grid.focus({ preventScroll: true });
}

/** A place with nothing in it says what to do first. */
function EmptyFolder({ actions }: { actions: DashboardActions }) {
  return (
    <div className="empty-library">
      <h2>No notes yet</h2>
      <p>Create a note to start writing, or import a Mathloom file you already have.</p>
      <div className="empty-library-actions">
        <button type="button" className="toolbar-button primary" onClick={actions.newNote}>
          <NewNoteIcon />
          Create a note
        </button>
        <button type="button" className="toolbar-button" onClick={actions.importFile}>
          <ImportIcon />
          Import a file
        </button>
      </div>
    </div>
  );
}
