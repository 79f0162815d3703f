// The header: back to the dashboard, previous page, undo and redo, the save
// dot, the note's title with renaming, the export menu, a place for the
// profile button, and the settings button with its window. Each is a Tab
// stop; a mouse press on a button keeps the focus where it was (keepFocus),
// so clicking one never ends a field's edit.

import { useState, useSyncExternalStore, type KeyboardEvent } from 'react';
import { useNavigate } from 'react-router';
import { ProfileButton } from '../../account/ProfileButton';
import { AppLogo } from '../../ui/AppLogo';
import { ExportMenu } from '../../export/ExportMenu';
import { SettingsButton } from '../../settings/SettingsButton';
import { useEditorContext } from '../context/EditorContext';
import { useBlockOps, useBlocks, usePendingEdits } from '../context/BlockOpsContext';
import type { SaveStatus } from '../save/useSaveCycle';
import { ChevronLeftIcon, RedoIcon, UndoIcon } from './icons';
import { keepFocus } from './keepFocus';

export const UNSAVED_NAME = 'Unsaved Project';

export interface EditorHeaderProps {
  fileName: string;
  filePath: string | null;
  saveStatus: SaveStatus;
  statusMessage: string;
  onRename: (name: string) => Promise<void>;
}

export function EditorHeader({ fileName, filePath, saveStatus, statusMessage, onRename }: EditorHeaderProps) {
  const navigate = useNavigate();
  return (
    <header className="app-header">
      <button type="button" className="header-logo" title="Back to Dashboard" aria-label="Back to Dashboard" onMouseDown={keepFocus} onClick={() => navigate('/')}>
        <AppLogo />
      </button>
      <button type="button" className="header-button" title="Previous Page" aria-label="Previous Page" onMouseDown={keepFocus} onClick={() => navigate(-1)}>
        <ChevronLeftIcon />
      </button>
      <HistoryButtons />
      {filePath !== null && <SaveDot saveStatus={saveStatus} statusMessage={statusMessage} />}
      <Title fileName={fileName} filePath={filePath} onRename={onRename} />
      <div className="header-spacer" />
      <ExportMenu fileName={fileName} />
      <ProfileButton className="header-button" />
      <SettingsButton className="header-button" />
    </header>
  );
}

const NOTHING_PENDING = { isPending: () => false, subscribe: () => () => {} };

/** The save state; text typed but not yet written into the note counts as unsaved. */
function SaveDot({ saveStatus, statusMessage }: { saveStatus: SaveStatus; statusMessage: string }) {
  const edits = usePendingEdits() ?? NOTHING_PENDING;
  const typing = useSyncExternalStore(edits.subscribe, edits.isPending);
  const [status, message] = typing && saveStatus !== 'error' ? ['saving', 'Saving...'] : [saveStatus, statusMessage];
  if (status === 'idle') return null;
  return (
    <span className={`save-dot ${status}`} title={message} aria-label={message}>
      ●
    </span>
  );
}

/** Undo and redo act on the text history while a text is edited, else on the block history. */
function HistoryButtons() {
  const { activeEditor, textHistory } = useEditorContext();
  const { canUndo, canRedo } = useBlocks();
  const { undo, redo } = useBlockOps();
  const text = activeEditor !== null;
  return (
    <>
      <button
        type="button"
        className="header-button undo-button"
        title="Undo (Ctrl+Z)"
        aria-label="Undo"
        disabled={text ? !textHistory?.canUndo : !canUndo}
        onMouseDown={keepFocus}
        onClick={() => (text ? textHistory?.undo() : undo())}
      >
        <UndoIcon />
      </button>
      <button
        type="button"
        className="header-button redo-button"
        title="Redo (Ctrl+Y)"
        aria-label="Redo"
        disabled={text ? !textHistory?.canRedo : !canRedo}
        onMouseDown={keepFocus}
        onClick={() => (text ? textHistory?.redo() : redo())}
      >
        <RedoIcon />
      </button>
    </>
  );
}

function Title({ fileName, filePath, onRename }: { fileName: string; filePath: string | null; onRename: (name: string) => Promise<void> }) {
  const [draft, setDraft] = useState<string | null>(null);
  const finish = async (commit: boolean) => {
    if (draft === null) return;
    const text = draft.trim();
    setDraft(null);
    if (commit && text !== '' && text !== fileName) await onRename(text);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      event.currentTarget.blur();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      setDraft(null);
    }
  };
  if (draft !== null) {
    return (
      <input
        className="app-title-input"
        value={draft}
        autoFocus
        onChange={(event) => setDraft(event.target.value)}
        onBlur={() => finish(true)}
        onKeyDown={onKeyDown}
      />
    );
  }
  return (
    <span
      className="app-title"
      title={filePath ?? UNSAVED_NAME}
      // A stop in the header: Enter or F2 renames, as a double-click does.
      tabIndex={0}
      role="button"
      aria-label={`Rename ${fileName}`}
      onDoubleClick={() => setDraft(fileName)}
      onKeyDown={(event) => {
        if (event.key !== 'Enter' && event.key !== 'F2') return;
        event.preventDefault();
        setDraft(fileName);
      }}
    >
      {fileName}
    </span>
  );
}
