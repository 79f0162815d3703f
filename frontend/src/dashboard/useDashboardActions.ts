// What the dashboard's buttons, cards and drops do: the dialogs they ask and
// the library operations they call. The actions object keeps one identity for
// the life of the page, so the memoised cards never re-render because of it.

import { useMemo, useRef } from 'react';
import { useNavigate } from 'react-router';
import type { LibraryFile, LibraryFolder } from '../bridge/types';
import { useDialog } from '../services/DialogProvider';
import { useToast } from '../services/ToastProvider';
import { useLibrary } from '../library/LibraryProvider';
import { parseDragPayload } from './dragPayload';

export interface DashboardActions {
  openFolder(folderId: string | null): void;
  openNote(fileId: string): void;
  newNote(): Promise<void>;
  newFolder(): Promise<void>;
  importFile(): Promise<void>;
  renameNote(file: LibraryFile): Promise<void>;
  duplicateNote(file: LibraryFile): Promise<void>;
  deleteNote(file: LibraryFile): Promise<void>;
  renameFolder(folder: LibraryFolder): Promise<void>;
  deleteFolder(folder: LibraryFolder): Promise<void>;
  /** Moves the dragged note or folder into the target (null: the top level); a refusal shows an error toast. */
  move(payload: string, target: string | null): Promise<void>;
}

export function useDashboardActions(current: string | null, showLocalView: () => void): DashboardActions {
  const latest = {
    library: useLibrary(),
    dialog: useDialog(),
    toast: useToast(),
    navigate: useNavigate(),
    current,
    showLocalView,
  };
  const ref = useRef(latest);
  ref.current = latest;

  return useMemo<DashboardActions>(() => {
    const now = () => ref.current;
    return {
      openFolder(folderId) {
        now().showLocalView();
        now().navigate(folderId === null ? '/' : `/folder/${encodeURIComponent(folderId)}`);
      },
      openNote(fileId) {
        now().navigate(`/note/${encodeURIComponent(fileId)}`);
      },
      async newNote() {
        const { dialog, library, current } = now();
        const name = await dialog.prompt({ title: 'New File', defaultValue: 'Untitled' });
        if (name) await library.createFile(name, current);
      },
      async newFolder() {
        const { dialog, library, current } = now();
        const name = await dialog.prompt({ title: 'New Folder', defaultValue: 'New Folder' });
        if (name) await library.createFolder(name, current);
      },
      async importFile() {
        const { library, current } = now();
        await library.importFile(current);
      },
      async renameNote(file) {
        const name = await now().dialog.prompt({ title: 'Rename File', defaultValue: file.name, answerAtOnce: true });
        if (name && name !== file.name) await now().library.renameFile(file.id, name);
      },
      async duplicateNote(file) {
        await now().library.copyFile(file.id, null);
      },
      async deleteNote(file) {
        const confirmed = await now().dialog.confirm({
          title: 'Delete File',
          message: `Delete "${file.name}"?`,
          confirmText: 'Delete',
          danger: true,
        });
        if (confirmed) await now().library.deleteFile(file.id);
      },
      async renameFolder(folder) {
        const name = await now().dialog.prompt({ title: 'Rename Folder', defaultValue: folder.name, answerAtOnce: true });
        if (name && name !== folder.name) await now().library.renameFolder(folder.id, name);
      },
      async deleteFolder(folder) {
        const confirmed = await now().dialog.confirm({
          title: 'Delete Folder',
          message: `Delete ${folder.name}? Files inside will also be deleted.`,
          confirmText: 'Delete',
          danger: true,
        });
        if (confirmed) await now().library.deleteFolder(folder.id);
      },
      async move(payload, target) {
        const dragged = parseDragPayload(payload);
        if (!dragged) return;
        const { library, toast } = now();
        const answer =
          dragged.kind === 'file'
            ? await library.relocateFile(dragged.id, target)
            : await library.relocateFolder(dragged.id, target);
        if (!answer.success) toast.showToast(answer.error || 'Move failed', 'error');
      },
    };
  }, []);
}
