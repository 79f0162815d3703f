// The library lists shared by every page. It lives outside the router, so a
// page that comes back shows the lists at once. Every change goes through one
// of its members, which reloads the lists after a successful answer.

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
import type {
  FileIdResult,
  LibraryFile,
  LibraryFolder,
  OpenFromLibraryResult,
  Result,
  UpdatedAtResult,
} from '../bridge/types';

type FolderId = string | null;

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
  const [folders, setFolders] = useState<LibraryFolder[]>([]);
  const [files, setFiles] = useState<LibraryFile[]>([]);
  const [loading, setLoading] = useState(true);
  // Reloads can finish out of order; only the latest one may replace the lists.
  const latestLoad = useRef(0);

  const load = useCallback(async (which: 'both' | 'files') => {
    const ticket = ++latestLoad.current;
    const answer = await GetLibrary();
    if (!answer.success) {
      console.error('Failed to load library:', answer.error);
      return;
    }
    if (ticket !== latestLoad.current) return;
    if (which === 'both') setFolders(answer.folders ?? []);
    setFiles(answer.files ?? []);
  }, []);

  useEffect(() => {
    load('both').finally(() => setLoading(false));
  }, [load]);

  const value = useMemo<LibraryState>(() => {
    /** Runs an operation and reloads the given lists when it succeeded. */
    async function change<T extends Result>(call: () => Promise<T>, reload: 'both' | 'files' = 'both'): Promise<T> {
      const answer = await call();
      if (answer.success) await load(reload);
      return answer;
    }
    return {
      folders,
      files,
      loading,
      createFile: async (name, folderId) => {
        const answer = await change(() => CreateFile(name, folderId));
        return answer.success ? answer.fileId : null;
      },
      createFolder: async (name, parentId) => {
        const answer = await change(() => CreateFolder(name, parentId));
        return answer.success ? answer.folderId : null;
      },
      openFile: (fileId) => change(() => OpenFileFromLibrary(fileId), 'files'),
      importFile: (folderId) => change(() => ImportFile(folderId)),
      deleteFile: (fileId) => change(() => DeleteFile(fileId)),
      deleteFolder: (folderId) => change(() => DeleteFolder(folderId)),
      renameFile: (fileId, name) => change(() => RenameFile(fileId, name), 'files'),
      renameFolder: (folderId, name) => change(() => RenameFolder(folderId, name)),
      copyFile: (fileId, folderId) => change(() => CopyFile(fileId, folderId)),
      relocateFile: (fileId, folderId) => change(() => RelocateFile(fileId, folderId)),
      relocateFolder: (folderId, parentId) => change(() => RelocateFolder(folderId, parentId)),
      refreshLibrary: () => load('both'),
    };
  }, [folders, files, loading, load]);

  return <LibraryContext.Provider value={value}>{children}</LibraryContext.Provider>;
}

export function useLibrary(): LibraryState {
  const value = useContext(LibraryContext);
  if (!value) throw new Error('useLibrary must be used within a LibraryProvider');
  return value;
}
