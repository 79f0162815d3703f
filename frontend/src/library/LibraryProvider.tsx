// The library lists shared by every page. It lives outside the router, so a
// page that comes back shows the lists at once. Every change goes through one
// of its members. Where the operation's answer says enough (create, rename,
// move, delete), the member applies the change to the lists at once and
// reloads them in the background, so they never drift from the file; the
// others wait for the reload. The background reload comes a moment after
// the change: reading a large library's answer holds the page (at ten
// thousand notes for a tenth of a second or more), which must not fall on
// the frames that show the change, and changes in a row share one reload.

import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import {
  CopyFile,
  CreateFile,
  CreateFolder,
  DeleteFile,
  DeleteFolder,
  GetLibrary,
  ImportFile,
  OpenFileFromLibrary,
  RelocateFile,
  RelocateFolder,
  RenameFile,
  RenameFolder,
} from '../bridge/operations';
import { libraryAtStart } from '../bridge/libraryAtStart';
import {
  fileAdded,
  fileDeleted,
  fileMoved,
  fileRenamed,
  folderAdded,
  folderDeleted,
  folderMoved,
  folderRenamed,
  indexTime,
  keepUnchanged,
  type LibraryLists,
  type ListsChange,
} from './libraryChanges';
import type {
  FileIdResult,
  LibraryFile,
  LibraryResult,
  LibraryFolder,
  OpenFromLibraryResult,
  Result,
  UpdatedAtResult,
} from '../bridge/types';

type FolderId = string | null;
type Reload = 'both' | 'files';

/** How long after a change its background reload waits. */
export const RELOAD_AFTER_CHANGE_MS = 300;

export interface LibraryState {
  folders: LibraryFolder[];
  files: LibraryFile[];
  /** true until the first load has finished, whether it succeeded or not. */
  loading: boolean;
  /** The new note's id, or null on failure. */
  createFile(name: string, folderId: FolderId): Promise<string | null>;
  /** The new folder's id, or null on failure. */
  createFolder(name: string, parentId: FolderId): Promise<string | null>;
  openFile(fileId: string): Promise<OpenFromLibraryResult>;
  importFile(folderId: FolderId): Promise<FileIdResult>;
  deleteFile(fileId: string): Promise<Result>;
  deleteFolder(folderId: string): Promise<Result>;
  renameFile(fileId: string, name: string): Promise<Result>;
  renameFolder(folderId: string, name: string): Promise<UpdatedAtResult>;
  copyFile(fileId: string, folderId: FolderId): Promise<FileIdResult>;
  relocateFile(fileId: string, folderId: FolderId): Promise<Result>;
  relocateFolder(folderId: string, parentId: FolderId): Promise<UpdatedAtResult>;
  refreshLibrary(): Promise<void>;
}

const LibraryContext = createContext<LibraryState | null>(null);

export function LibraryProvider({ children }: { children: ReactNode }) {
  const [lists, setLists] = useState<LibraryLists>({ folders: [], files: [] });
  const { folders, files } = lists;
  const [loading, setLoading] = useState(true);
  // Reloads can finish out of order; only the latest one may replace the lists.
  const latestLoad = useRef(0);

  const load = useCallback(async (which: Reload, ask: () => Promise<LibraryResult> = GetLibrary) => {
    const ticket = ++latestLoad.current;
    const answer = await ask();
    if (!answer.success) {
      console.error('Failed to load library:', answer.error);
      return;
    }
    if (ticket !== latestLoad.current) return;
    setLists((old) => {
      // Unchanged entries stay the same objects, and the lists themselves when nothing changed.
      const folders = which === 'both' ? keepUnchanged(old.folders, answer.folders ?? []) : old.folders;
      const files = keepUnchanged(old.files, answer.files ?? []);
      return folders === old.folders && files === old.files ? old : { folders, files };
    });
  }, []);

  useEffect(() => {
    // The first load takes the answer the entry script may have asked for already.
    load('both', libraryAtStart).finally(() => setLoading(false));
  }, [load]);

  // Applies a change at once; a reload already on its way may not know of it, so it is discarded.
  const apply = useCallback((change: ListsChange) => {
    latestLoad.current++;
    setLists(change);
  }, []);

  // The reload after a change, put off while changes keep coming.
  const pendingReload = useRef<{ timer: ReturnType<typeof setTimeout>; which: Reload } | null>(null);
  const reloadSoon = useCallback(
    (which: Reload) => {
      const pending = pendingReload.current;
      if (pending) clearTimeout(pending.timer);
      const both: Reload = which === 'both' || pending?.which === 'both' ? 'both' : 'files';
      const timer = setTimeout(() => {
        pendingReload.current = null;
        void load(both);
      }, RELOAD_AFTER_CHANGE_MS);
      pendingReload.current = { timer, which: both };
    },
    [load],
  );
  useEffect(
    () => () => {
      if (pendingReload.current) clearTimeout(pendingReload.current.timer);
    },
    [],
  );

  const value = useMemo<LibraryState>(() => {
    /** Runs an operation and, when it succeeded, reloads the given lists before answering. */
    async function change<T extends Result>(call: () => Promise<T>, reload: Reload = 'both'): Promise<T> {
      const answer = await call();
      if (answer.success) await load(reload);
      return answer;
    }
    /** Runs an operation and, when it succeeded, applies what it did at once and reloads in the background. */
    async function changeAtOnce<T extends Result>(call: () => Promise<T>, changed: (answer: T) => ListsChange, reload: Reload = 'both'): Promise<T> {
      const answer = await call();
      if (answer.success) {
        apply(changed(answer));
        reloadSoon(reload);
      }
      return answer;
    }
    return {
      folders,
      files,
      loading,
      createFile: async (name, folderId) => {
        const answer = await changeAtOnce(
          () => CreateFile(name, folderId),
          ({ fileId, path }) => fileAdded({ id: fileId, name, path, folderId, addedAt: indexTime(), lastOpenedAt: '', preview: '' }),
        );
        return answer.success ? answer.fileId : null;
      },
      createFolder: async (name, parentId) => {
        const answer = await changeAtOnce(
          () => CreateFolder(name, parentId),
          ({ folderId, updatedAt }) => folderAdded({ id: folderId, name, parentId, updatedAt }),
        );
        return answer.success ? answer.folderId : null;
      },
      openFile: (fileId) => change(() => OpenFileFromLibrary(fileId), 'files'),
      importFile: (folderId) => change(() => ImportFile(folderId)),
      deleteFile: (fileId) => changeAtOnce(() => DeleteFile(fileId), () => fileDeleted(fileId)),
      deleteFolder: (folderId) => changeAtOnce(() => DeleteFolder(folderId), () => folderDeleted(folderId)),
      renameFile: (fileId, name) => changeAtOnce(() => RenameFile(fileId, name), () => fileRenamed(fileId, name), 'files'),
      renameFolder: (folderId, name) =>
        changeAtOnce(() => RenameFolder(folderId, name), ({ updatedAt }) => folderRenamed(folderId, name, updatedAt)),
      copyFile: (fileId, folderId) => change(() => CopyFile(fileId, folderId)),
      relocateFile: (fileId, folderId) => changeAtOnce(() => RelocateFile(fileId, folderId), () => fileMoved(fileId, folderId)),
      relocateFolder: (folderId, parentId) =>
        changeAtOnce(() => RelocateFolder(folderId, parentId), ({ updatedAt }) => folderMoved(folderId, parentId, updatedAt)),
      refreshLibrary: () => load('both'),
    };
  }, [folders, files, loading, load, apply, reloadSoon]);

  return <LibraryContext.Provider value={value}>{children}</LibraryContext.Provider>;
}

export function useLibrary(): LibraryState {
  const value = useContext(LibraryContext);
  if (!value) throw new Error('useLibrary must be used within a LibraryProvider');
  return value;
}
