// What an operation that just succeeded did to the library lists, applied in
// the page from the operation's own answer, so the dashboard shows it at once
// instead of after reloading the whole library. The provider still reloads
// afterwards; these only have to agree with the backend until that answer
// replaces the lists.

import type { LibraryFile, LibraryFolder } from '../bridge/types';

export interface LibraryLists {
  folders: LibraryFolder[];
  files: LibraryFile[];
}

export type ListsChange = (lists: LibraryLists) => LibraryLists;

/** The time as the backend writes it into the index ("2025-01-01T10:00:00Z"). */
export function indexTime(date = new Date()): string {
  return `${date.toISOString().slice(0, 19)}Z`;
}

export const fileAdded =
  (file: LibraryFile): ListsChange =>
  (lists) => ({ ...lists, files: [...lists.files, file] });

export const folderAdded =
  (folder: LibraryFolder): ListsChange =>
  (lists) => ({ ...lists, folders: [...lists.folders, folder] });

/** Changes one note's entry; the lists stay the same objects when no entry has the id. */
const fileChanged =
  (id: string, change: Partial<LibraryFile>): ListsChange =>
  (lists) =>
    lists.files.some((f) => f.id === id) ? { ...lists, files: lists.files.map((f) => (f.id === id ? { ...f, ...change } : f)) } : lists;

const folderChanged =
  (id: string, change: Partial<LibraryFolder>): ListsChange =>
  (lists) =>
    lists.folders.some((f) => f.id === id)
      ? { ...lists, folders: lists.folders.map((f) => (f.id === id ? { ...f, ...change } : f)) }
      : lists;

export const fileRenamed = (id: string, name: string) => fileChanged(id, { name });
export const fileMoved = (id: string, folderId: string | null) => fileChanged(id, { folderId });
export const folderRenamed = (id: string, name: string, updatedAt: string) => folderChanged(id, { name, updatedAt });
export const folderMoved = (id: string, parentId: string | null, updatedAt: string) => folderChanged(id, { parentId, updatedAt });

export const fileDeleted =
  (id: string): ListsChange =>
  (lists) => ({ ...lists, files: lists.files.filter((f) => f.id !== id) });

/** The folder goes with every folder inside it, and the notes in any of them. */
export const folderDeleted =
  (id: string): ListsChange =>
  (lists) => {
    const doomed = new Set([id]);
    for (let grew = true; grew; ) {
      grew = false;
      for (const folder of lists.folders) {
        if (folder.parentId !== null && doomed.has(folder.parentId) && !doomed.has(folder.id)) {
          doomed.add(folder.id);
          grew = true;
        }
      }
    }
    return {
      folders: lists.folders.filter((f) => !doomed.has(f.id)),
      files: lists.files.filter((f) => f.folderId === null || !doomed.has(f.folderId)),
    };
  };

const sameEntry = <T extends object>(a: T, b: T) => {
  const keys = Object.keys(a) as (keyof T)[];
  return keys.length === Object.keys(b).length && keys.every((key) => a[key] === b[key]);
};

/**
 * A reloaded list that keeps the entry objects of the shown one wherever the
 * entry did not change, and the shown list itself when nothing did. A reload
 * after each change then costs the dashboard only what changed: memoised
 * cards keep their entries, and the sorted lists are patched, not rebuilt.
 */
export function keepUnchanged<T extends { id: string }>(shown: T[], loaded: T[]): T[] {
  const byId = new Map<string, T>();
  for (const entry of shown) byId.set(entry.id, entry);
  let same = shown.length === loaded.length;
  const kept = loaded.map((entry, index) => {
    const old = byId.get(entry.id);
    const keep = old !== undefined && sameEntry(old, entry) ? old : entry;
    same &&= keep === shown[index];
    return keep;
  });
  return same ? shown : kept;
}
