// The grid: folder cards first, then note cards, or the line saying there are none.

import { memo, useMemo } from 'react';
import type { LibraryFolder } from '../bridge/types';
import { FolderCard, NoteCard } from './Cards';
import type { DropControl } from './dropTarget';
import { emptyGridLine, type Cards } from './gridContents';
import type { DashboardActions } from './useDashboardActions';

interface CardGridProps {
  cards: Cards;
  allFolders: LibraryFolder[];
  search: string;
  dragOver: string | null;
  actions: DashboardActions;
  drops: DropControl;
}

export const CardGrid = memo(function CardGrid({ cards, allFolders, search, dragOver, actions, drops }: CardGridProps) {
  const folderNames = useMemo(() => new Map(allFolders.map((f) => [f.id, f.name] as const)), [allFolders]);
  return (
    <>
      <div className="card-grid">
        {cards.folders.map((folder) => (
          <FolderCard
            key={folder.id}
            folder={folder}
            highlighted={dragOver === `card:${folder.id}`}
            actions={actions}
            drops={drops}
          />
        ))}
        {cards.files.map((file) => (
          <NoteCard
            key={file.id}
            file={file}
            folderName={file.folderId === null ? '' : (folderNames.get(file.folderId) ?? '')}
            actions={actions}
            drops={drops}
          />
        ))}
      </div>
      {cards.files.length === 0 && <p className="card-grid-empty">{emptyGridLine(search)}</p>}
    </>
  );
});
