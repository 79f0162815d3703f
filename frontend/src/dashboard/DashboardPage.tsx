// The home page: a browser of the library with a folder tree, a grid of
// folder and note cards, search, sorting, drag-and-drop moves and buttons to
// create and import notes. It runs inside a document settings store of its
// own, through which the settings window changes the defaults for new notes.

import { useCallback, useDeferredValue, useEffect, useMemo, useRef, useState } from 'react';
import { useParams } from 'react-router';
import { AppLogo } from '../ui/AppLogo';
import { DocumentSettingsProvider } from '../appearance/DocumentSettingsProvider';
import { useLibrary } from '../library/LibraryProvider';
import { Breadcrumb } from './Breadcrumb';
import { CardGrid } from './CardGrid';
import type { DropControl } from './dropTarget';
import { FolderTree } from './FolderTree';
import { gridCards, SORT_OPTIONS, sortCards, type SortKey } from './gridContents';
import { ImportIcon, NewFolderIcon, NewNoteIcon, SearchIcon, SettingsIcon } from './icons';
import { restoreScroll } from './restoreScroll';
import { SCROLL_AREA_CLASS } from './scrollRoot';
import { readSortKey, writeSortKey } from './sortPreference';
import { useDashboardActions } from './useDashboardActions';
import './dashboard.css';

export type DashboardView = 'local' | 'cloud';

export function DashboardPage() {
  return (
    <DocumentSettingsProvider>
      <Dashboard />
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

  const showLocalView = useCallback(() => setView('local'), []);
  const actions = useDashboardActions(current, showLocalView);
  const drops = useMemo<DropControl>(() => ({ setOver: setDragOver, drop: actions.move }), [actions]);

  // Typing shows in the box at once; the grid follows when React has time.
  const gridSearch = useDeferredValue(search);
  const sorted = useMemo(() => sortCards(folders, files, sortKey), [folders, files, sortKey]);
  const cards = useMemo(() => gridCards(sorted, current, gridSearch), [sorted, current, gridSearch]);

  const restored = useRef(false);
  useEffect(() => {
    if (loading || restored.current) return;
    restored.current = true;
    restoreScroll(mainRef.current);
  }, [loading]);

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
        <div className="dashboard-header-actions">
          <button type="button" className="icon-button" title="Settings" aria-label="Settings">
            <SettingsIcon />
          </button>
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
        <main className={SCROLL_AREA_CLASS} ref={mainRef}>
          <div className="view-switch" role="group" aria-label="View">
            <button type="button" className={view === 'local' ? 'active' : ''} aria-pressed={view === 'local'} onClick={showLocalView}>
              My Notes
            </button>
            <button type="button" className={view === 'cloud' ? 'active' : ''} aria-pressed={view === 'cloud'} disabled>
              Cloud
            </button>
          </div>
          {view === 'local' && (
            <>
              <div className="search-box">
                <SearchIcon />
                <input
                  type="text"
                  className="search-input"
                  placeholder="Search notes or folders..."
                  value={search}
                  onChange={(event) => setSearch(event.target.value)}
                />
                {search !== '' && (
                  <button type="button" className="search-clear" aria-label="Clear search" onClick={() => setSearch('')}>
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
                search={gridSearch}
                dragOver={dragOver?.startsWith('card:') ? dragOver : null}
                actions={actions}
                drops={drops}
              />
            </>
          )}
        </main>
      </div>
      {view === 'local' && (
        <div className="floating-actions">
          <button type="button" className="floating-button" title="New note" aria-label="New note" onClick={actions.newNote}>
            <NewNoteIcon />
          </button>
          <button type="button" className="floating-button" title="New folder" aria-label="New folder" onClick={actions.newFolder}>
            <NewFolderIcon />
          </button>
          <button type="button" className="floating-button" title="Import file" aria-label="Import file" onClick={actions.importFile}>
            <ImportIcon />
          </button>
        </div>
      )}
    </div>
  );
}
