// The grid: folder cards first, then note cards, or the line saying there are
// none. A large library is drawn a page of cards at a time: the next page is
// added when the end of the grid comes near the visible part of the page, so
// opening a folder of thousands of notes costs only what fits on screen.

import { memo, useEffect, useMemo, useRef, useState } from 'react';
import type { LibraryFolder } from '../bridge/types';
import { FolderCard, NoteCard } from './Cards';
import type { DropControl } from './dropTarget';
import { emptyGridLine, folderCountText, isSearching, type Cards } from './gridContents';
import { ImportIcon, NewNoteIcon } from './icons';
import { scrollRootOf } from './scrollRoot';
import type { DashboardActions } from './useDashboardActions';

export const CARDS_PER_PAGE = 120;

interface CardGridProps {
  cards: Cards;
  allFolders: LibraryFolder[];
  /** Cards drawn at first (a whole number of pages), to come back to where the user was. */
  initialLimit?: number;
  /** Kept up to date with how many cards are drawn. */
  loadedCards?: { current: number };
  /** What each folder holds directly, by folder id. */
  counts: Map<string, { folders: number; notes: number }>;
  search: string;
  dragOver: string | null;
  actions: DashboardActions;
  drops: DropControl;
}

export const CardGrid = memo(function CardGrid({
  cards,
  allFolders,
  initialLimit = CARDS_PER_PAGE,
  loadedCards,
  counts,
  search,
  dragOver,
  actions,
  drops,
}: CardGridProps) {
  const folderNames = useMemo(() => new Map(allFolders.map((f) => [f.id, f.name] as const)), [allFolders]);
  // Without an observer there is no way to learn about scrolling: everything is drawn at once.
  const [limit, setLimit] = useState(() =>
    typeof IntersectionObserver === 'undefined' ? Infinity : Math.max(CARDS_PER_PAGE, Math.ceil(initialLimit / CARDS_PER_PAGE) * CARDS_PER_PAGE),
  );
  if (loadedCards) loadedCards.current = limit;
  const folders = cards.folders.slice(0, limit);
  const files = cards.files.slice(0, Math.max(0, limit - folders.length));
  const more = cards.folders.length + cards.files.length > limit;

  return (
    <>
      <div className="card-grid">
        {folders.map((folder) => (
          <FolderCard
            key={folder.id}
            folder={folder}
            contents={folderCountText(counts.get(folder.id) ?? { folders: 0, notes: 0 })}
            highlighted={dragOver === `card:${folder.id}`}
            actions={actions}
            drops={drops}
          />
        ))}
        {files.map((file) => (
          <NoteCard
            key={file.id}
            file={file}
            folderName={file.folderId === null ? '' : (folderNames.get(file.folderId) ?? '')}
            actions={actions}
            drops={drops}
          />
        ))}
      </div>
      {/* A fresh marker per page, so that one still in view after growing reports again. */}
      {more && <MoreMarker key={limit} onNear={() => setLimit((shown) => shown + CARDS_PER_PAGE)} />}
      {cards.files.length === 0 &&
        (cards.folders.length === 0 && !isSearching(search) ? (
          <EmptyFolder actions={actions} />
        ) : (
          <p className="card-grid-empty">{emptyGridLine(search)}</p>
        ))}
    </>
  );
});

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

function MoreMarker({ onNear }: { onNear: () => void }) {
  const ref = useRef<HTMLDivElement>(null);
  const latest = useRef(onNear);
  latest.current = onNear;
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (!entries.some((entry) => entry.isIntersecting)) return;
        observer.disconnect();
        latest.current();
      },
      { root: scrollRootOf(element), rootMargin: '800px 0px' },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return <div ref={ref} className="card-grid-more" aria-hidden="true" />;
}
