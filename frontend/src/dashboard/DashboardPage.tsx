// The home page: a browser of the library with a folder tree, a grid of
// folder and note cards, search, sorting, drag-and-drop moves and buttons to
// create and import notes. It runs inside a document settings store of its
// own, through which the settings window changes the defaults for new notes.

import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { findKeyBinding } from '../editor/keymap';
import { useParams } from 'react-router';
import { AppLogo } from '../ui/AppLogo';
import { DocumentSettingsProvider } from '../appearance/DocumentSettingsProvider';
import { useLibrary } from '../library/LibraryProvider';
import { useSync } from '../sync/SyncProvider';
import { Breadcrumb } from './Breadcrumb';
import { CloudView } from './CloudView';
import { CardGrid } from './CardGrid';
import { DASHBOARD_KEYMAP, keyShortcut } from './dashboardKeymap';
import type { DropControl } from './dropTarget';
import { FolderTree } from './FolderTree';
import { folderCounts, gridCards, resortCards, SORT_OPTIONS, type SortedLists, type SortKey } from './gridContents';
import { ProfileButton } from '../account/ProfileButton';
import { SettingsButton } from '../settings/SettingsButton';
import { ImportIcon, NewFolderIcon, NewNoteIcon, SearchIcon } from './icons';
import { restoreScroll } from './restoreScroll';
import { rememberReturnPosition, returnPositionFor } from './returnPosition';
import { SCROLL_AREA_CLASS } from './scrollRoot';
import { readSortKey, writeSortKey } from './sortPreference';
import { useDashboardActions } from './useDashboardActions';
import { CardSyncProvider } from './useCardSync';
import './dashboard.css';

export type DashboardView = 'local' | 'cloud';

export function DashboardPage() {
  return (
    <DocumentSettingsProvider>
      <CardSyncProvider>
        <Dashboard />
      </CardSyncProvider>
    </DocumentSettingsProvider>
  );
}

function Dashboard() {
  const { folderId } = useParams();
  const current = folderId ?? null;
  const { folders, files, loading } = useLibrary();

  const [search, setSearch] = useState('');
  const [sortKey, setSortKey] = useState<SortKey>(readSortKey);
  const [view, setView] = useState<DashboardView>('local');
  const [dragOver, setDragOver] = useState<string | null>(null);
  const mainRef = useRef<HTMLElement>(null);

  useEffect(() => setView('local'), [current]);

  // Each showing of the dashboard looks at the cloud again (once, not on every change of the sync state).
  const { syncedNotes, refreshSync } = useSync();
  useEffect(() => {
    void refreshSync();
  }, []);

  const showLocalView = useCallback(() => setView('local'), []);
  const actions = useDashboardActions(current, showLocalView);
  const drops = useMemo<DropControl>(() => ({ setOver: setDragOver, drop: actions.move }), [actions]);

  const sortedLists = useRef<SortedLists | null>(null);
  const sorted = useMemo(() => {
    sortedLists.current = resortCards(sortedLists.current, folders, files, sortKey);
    return sortedLists.current.sorted;
  }, [folders, files, sortKey]);
  // Filtering the sorted lists is one pass over lower-cased names kept per
  // entry, and the grid draws only the cards in view: a keystroke renders box
  // and grid together, in one frame.
  const cards = useMemo(() => gridCards(sorted, current, search), [sorted, current, search]);
  const counts = useMemo(() => folderCounts(folders, files), [folders, files]);

  const searchRef = useRef<HTMLInputElement>(null);
  const focusSearch = useCallback(() => {
    searchRef.current?.focus();
    searchRef.current?.select();
  }, []);
  const clearSearch = useCallback(() => {
    setSearch('');
    searchRef.current?.focus();
  }, []);

  // Shortcuts answer anywhere on the page, but not behind an open dialog.
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.defaultPrevented || document.querySelector('[aria-modal="true"]')) return;
      const binding = findKeyBinding(DASHBOARD_KEYMAP, event);
      if (!binding) return;
      event.preventDefault();
      binding.run({ actions, focusSearch });
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, [actions, focusSearch]);

  // Coming back from a note: scrolled back to the same place.
  const [returnPosition] = useState(() => returnPositionFor(current ?? ''));
  const scrollTop = useRef(0);
  useEffect(() => () => rememberReturnPosition({ folder: current ?? '', scrollTop: scrollTop.current }), [current]);

  const restored = useRef(false);
  useEffect(() => {
    if (loading || restored.current) return;
    restored.current = true;
    const main = mainRef.current;
    if (returnPosition && main) {
      const top = returnPosition.scrollTop;
      main.scrollTop = top;
      // The grid may not have taken its full height yet (it measures itself
      // after its first card is drawn); it has by the next frame, before paint.
      if (main.scrollTop !== top) requestAnimationFrame(() => (main.scrollTop = top));
    }
    restoreScroll(main);
  }, [loading, returnPosition]);

  if (loading) {
    return (
      <div className="dashboard-loading">
        <AppLogo className="pulsing" />
      </div>
    );
  }

  return (
    <div className="dashboard">
      <header className="dashboard-header">
        <AppLogo />
        <div className="dashboard-header-actions" role="toolbar" aria-label="Library actions">
          <button
            type="button"
            className="toolbar-button primary"
            title="New note"
            aria-keyshortcuts={keyShortcut('new note')}
            onClick={actions.newNote}
          >
            <NewNoteIcon />
            New note
          </button>
          <button
            type="button"
            className="toolbar-button"
            title="New folder"
            aria-keyshortcuts={keyShortcut('new folder')}
            onClick={actions.newFolder}
          >
            <NewFolderIcon />
            New folder
          </button>
          <button type="button" className="toolbar-button" title="Import file" onClick={actions.importFile}>
            <ImportIcon />
            Import
          </button>
          <ProfileButton />
          <SettingsButton />
        </div>
      </header>
      <div className="dashboard-body">
        <aside className="dashboard-sidebar">
          <FolderTree
            folders={folders}
            current={current}
            dragOver={dragOver?.startsWith('tree:') ? dragOver : null}
            actions={actions}
            drops={drops}
          />
        </aside>
        <main className={SCROLL_AREA_CLASS} ref={mainRef} onScroll={(event) => (scrollTop.current = event.currentTarget.scrollTop)}>
          <div className="view-switch" role="group" aria-label="View">
            <button type="button" className={view === 'local' ? 'active' : ''} aria-pressed={view === 'local'} onClick={showLocalView}>
              My Notes
            </button>
            <button type="button" className={view === 'cloud' ? 'active' : ''} aria-pressed={view === 'cloud'} onClick={() => setView('cloud')}>
              {syncedNotes.length > 0 ? `Cloud (${syncedNotes.length})` : 'Cloud'}
            </button>
          </div>
          {view === 'cloud' && <CloudView />}
          {view === 'local' && (
            <>
              <div className="search-box">
                <SearchIcon />
                <input
                  ref={searchRef}
                  type="text"
                  className="search-input"
                  placeholder="Search notes or folders..."
                  aria-label="Search notes or folders"
                  aria-keyshortcuts={keyShortcut('search')}
                  value={search}
                  onChange={(event) => setSearch(event.target.value)}
                  onKeyDown={(event) => {
                    if (event.key === 'Escape' && search !== '') {
                      event.preventDefault();
                      clearSearch();
                    }
                  }}
                />
                {search !== '' && (
                  <button type="button" className="search-clear" aria-label="Clear search" onClick={clearSearch}>
                    ×
                  </button>
                )}
              </div>
              <div className="dashboard-toolbar">
                <Breadcrumb
                  folders={folders}
                  current={current}
                  dragOver={dragOver?.startsWith('crumb:') ? dragOver : null}
                  actions={actions}
                  drops={drops}
                />
                <select
                  className="sort-select"
                  title="Sort by"
                  aria-label="Sort by"
                  value={sortKey}
                  onChange={(event) => {
                    const key = event.target.value as SortKey;
                    setSortKey(key);
                    writeSortKey(key);
                  }}
                >
                  {SORT_OPTIONS.map((option) => (
                    <option key={option.value} value={option.value}>
                      {option.label}
                    </option>
                  ))}
                </select>
              </div>
              <CardGrid
                key={current ?? ''}
                cards={cards}
                allFolders={folders}
                counts={counts}
                search={search}
                dragOver={dragOver?.startsWith('card:') ? dragOver : null}
                actions={actions}
                drops={drops}
              />
            </>
          )}
        </main>
      </div>
    </div>
  );
}
