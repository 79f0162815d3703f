// The grid's cards. Both are memoised: a search keystroke re-renders only the
// grid list, not the thousands of cards it keeps.

import { memo, useRef, type DragEvent, type KeyboardEvent } from 'react';
import type { LibraryFile, LibraryFolder } from '../bridge/types';
import { CardMenu, type MenuItem } from './CardMenu';
import { DRAG_TYPE, dragPayload, type DragKind } from './dragPayload';
import { dropTargetHandlers, type DropControl } from './dropTarget';
import { CloudIcon } from './icons';
import { NotePreview } from './NotePreview';
import { useCardSync } from './useCardSync';
import { onPrimaryClick } from '../ui/primaryClick';
import { lastOpenedText } from './relativeTime';
import type { DashboardActions } from './useDashboardActions';

function startDrag(kind: DragKind, id: string) {
  return (event: DragEvent) => {
    event.dataTransfer.setData(DRAG_TYPE, dragPayload(kind, id));
    event.dataTransfer.effectAllowed = 'move';
  };
}

/** Enter and Space open a card from the keyboard, as a click does. */
function activateOnKey(open: () => void) {
  return (event: KeyboardEvent) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      open();
    }
  };
}

interface NoteCardProps {
  file: LibraryFile;
  folderName: string;
  actions: DashboardActions;
  drops: DropControl;
}

export const NoteCard = memo(function NoteCard({ file, folderName, actions, drops }: NoteCardProps) {
  const ref = useRef<HTMLDivElement>(null);
  const missing = !!file.missing;
  const sync = useCardSync(file);
  const items: MenuItem[] = missing
    ? [{ label: 'Remove from library', onSelect: () => actions.deleteNote(file) }]
    : [
        { label: 'Rename', onSelect: () => actions.renameNote(file) },
        { label: 'Duplicate', onSelect: () => actions.duplicateNote(file) },
        ...(sync.item ? [sync.item] : []),
        { label: 'Delete', danger: true, onSelect: () => actions.deleteNote(file) },
      ];
  const open = () => {
    if (!missing) actions.openNote(file.id);
  };

  let preview;
  if (missing) preview = <div className="note-card-missing">⚠ File missing</div>;
  else if (file.preview) preview = <NotePreview html={file.preview} />;
  else preview = <div className="note-card-empty">Empty note</div>;

  return (
    <div
      ref={ref}
      className={`card note-card${missing ? ' missing' : ''}`}
      data-id={file.id}
      role="button"
      // A missing note still takes the focus: its menu is how it leaves the library.
      tabIndex={0}
      aria-label={missing ? `${file.name} (file missing)` : file.name}
      draggable={!missing}
      onDragStart={missing ? undefined : startDrag('file', file.id)}
      onDragEnd={() => drops.setOver(() => null)}
      {...onPrimaryClick(open)}
      onKeyDown={activateOnKey(open)}
    >
      <div className="card-name" title={file.name}>
        {file.name}
      </div>
      {sync.synced && (
        <span className="note-card-synced" title="Synced to cloud" aria-label="Synced to cloud" role="img">
          <CloudIcon size={14} />
        </span>
      )}
      <div className="note-card-meta">
        <span className="note-card-folder">{folderName}</span>
        <span className="note-card-time">{lastOpenedText(file.lastOpenedAt)}</span>
      </div>
      {preview}
      <CardMenu items={items} cardRef={ref} />
    </div>
  );
});

interface FolderCardProps {
  folder: LibraryFolder;
  /** What it holds, in words ("3 notes, 1 folder"). */
  contents: string;
  highlighted: boolean;
  actions: DashboardActions;
  drops: DropControl;
}

export const FolderCard = memo(function FolderCard({ folder, contents, highlighted, actions, drops }: FolderCardProps) {
  const ref = useRef<HTMLDivElement>(null);
  const items: MenuItem[] = [
    { label: 'Rename', onSelect: () => actions.renameFolder(folder) },
    { label: 'Delete', danger: true, onSelect: () => actions.deleteFolder(folder) },
  ];
  const open = () => actions.openFolder(folder.id);

  return (
    <div
      ref={ref}
      className={`card folder-card${highlighted ? ' drop-target' : ''}`}
      data-id={folder.id}
      role="button"
      tabIndex={0}
      aria-label={`${folder.name}, ${contents}`}
      draggable
      onDragStart={startDrag('folder', folder.id)}
      onDragEnd={() => drops.setOver(() => null)}
      {...dropTargetHandlers(drops, `card:${folder.id}`, folder.id)}
      {...onPrimaryClick(open)}
      onKeyDown={activateOnKey(open)}
    >
      <div className="folder-card-tab" aria-hidden="true" />
      <div className="folder-card-body">
        <div className="card-name" title={folder.name}>
          {folder.name}
        </div>
        <div className="folder-card-count">{contents}</div>
      </div>
      <CardMenu items={items} cardRef={ref} />
    </div>
  );
});
