// An in-memory library behind the fake bridge, for tests and benchmarks: it
// answers the library operations the way the backend does, closely enough for
// the interface's flows (names are not made unique, times are fixed texts).

import { installFakeBridge, type FakeBridge } from '../bridge/testing';
import type { LibraryFile, LibraryFolder } from '../bridge/types';

export interface FakeLibrary {
  bridge: FakeBridge;
  folders: LibraryFolder[];
  files: LibraryFile[];
}

export function folder(id: string, name: string, parentId: string | null = null): LibraryFolder {
  return { id, name, parentId, updatedAt: '2025-01-01T00:00:00Z' };
}

export function note(id: string, name: string, folderId: string | null = null, extra: Partial<LibraryFile> = {}): LibraryFile {
  return {
    id,
    name,
    path: `/data/files/${id}.mathloom`,
    folderId,
    addedAt: '2025-01-01T10:00:00+01:00',
    lastOpenedAt: '',
    preview: '',
    missing: false,
    ...extra,
  };
}

export function installFakeLibrary(folders: LibraryFolder[] = [], files: LibraryFile[] = []): FakeLibrary {
  // Copies, so that changes never leak into the caller's fixtures.
  const lib = { folders: folders.map((f) => ({ ...f })), files: files.map((f) => ({ ...f })) } as FakeLibrary;
  let counter = 0;
  const newId = (prefix: string) => `${prefix}-new-${++counter}`;
  const ok = <T extends object>(extra?: T) => ({ success: true, ...extra });
  /** The folder and every folder below it. */
  const below = (id: string) => {
    const set = new Set([id]);
    let grew = true;
    while (grew) {
      grew = false;
      for (const f of lib.folders) {
        if (f.parentId !== null && set.has(f.parentId) && !set.has(f.id)) {
          set.add(f.id);
          grew = true;
        }
      }
    }
    return set;
  };

  lib.bridge = installFakeBridge({
    GetLibrary: () => ({ success: true, folders: lib.folders.map((f) => ({ ...f })), files: lib.files.map((f) => ({ ...f })) }),
    CreateFile: (name: string, folderId: string | null) => {
      const id = newId('file');
      lib.files.push(note(id, name || 'Untitled', folderId));
      return ok({ fileId: id, path: `/data/files/${id}.mathloom` });
    },
    CreateFolder: (name: string, parentId: string | null) => {
      const id = newId('folder');
      lib.folders.push(folder(id, name || 'Untitled', parentId));
      return ok({ folderId: id, updatedAt: '2025-01-02T00:00:00Z' });
    },
    OpenFileFromLibrary: (fileId: string) => {
      const entry = lib.files.find((f) => f.id === fileId);
      if (!entry) return { success: false, error: 'File not found in library' };
      entry.lastOpenedAt = '2025-02-01T09:00:00+01:00';
      return ok({ blocks: [], settings: { defaultFont: 'serif', skin: 'formal', customColors: null }, fileId, path: entry.path, name: entry.name, savedAt: '' });
    },
    ImportFile: (folderId: string | null) => {
      const id = newId('imported');
      lib.files.push(note(id, 'Imported', folderId));
      return ok({ fileId: id });
    },
    DeleteFile: (fileId: string) => {
      const before = lib.files.length;
      lib.files = lib.files.filter((f) => f.id !== fileId);
      return lib.files.length < before ? ok() : { success: false, error: 'File not found' };
    },
    DeleteFolder: (folderId: string) => {
      const gone = below(folderId);
      lib.folders = lib.folders.filter((f) => !gone.has(f.id));
      lib.files = lib.files.filter((f) => f.folderId === null || !gone.has(f.folderId));
      return ok();
    },
    RenameFile: (fileId: string, name: string) => {
      const entry = lib.files.find((f) => f.id === fileId);
      if (entry) entry.name = name;
      return ok();
    },
    RenameFolder: (folderId: string, name: string) => {
      const entry = lib.folders.find((f) => f.id === folderId);
      if (entry) entry.name = name;
      return ok({ updatedAt: '2025-01-03T00:00:00Z' });
    },
    CopyFile: (fileId: string, folderId: string | null) => {
      const source = lib.files.find((f) => f.id === fileId);
      if (!source) return { success: false, error: 'File not found' };
      const id = newId('copy');
      lib.files.push(note(id, `${source.name} (copy)`, folderId ?? source.folderId, { preview: source.preview }));
      return ok({ fileId: id });
    },
    RelocateFile: (fileId: string, folderId: string | null) => {
      const entry = lib.files.find((f) => f.id === fileId);
      if (entry) entry.folderId = folderId;
      return ok();
    },
    RelocateFolder: (folderId: string, parentId: string | null) => {
      if (parentId !== null && below(folderId).has(parentId))
        return { success: false, error: 'Cannot move a folder into itself' };
      const entry = lib.folders.find((f) => f.id === folderId);
      if (entry) entry.parentId = parentId;
      return ok({ updatedAt: '2025-01-04T00:00:00Z' });
    },
  });
  return lib;
}
