// What the dashboard grid shows: the folder and note cards of the current
// folder, or the search results across the whole library, in sort order.

import type { LibraryFile, LibraryFolder } from '../bridge/types';
import { resortAfterChange } from './incrementalSort';

export type SortKey = 'name' | 'addedAt' | 'lastOpenedAt';

export const SORT_OPTIONS: readonly { value: SortKey; label: string }[] = [
  { value: 'name', label: 'Name' },
  { value: 'addedAt', label: 'Date added' },
  { value: 'lastOpenedAt', label: 'Recently opened' },
];

export function isSortKey(value: unknown): value is SortKey {
  return SORT_OPTIONS.some((option) => option.value === value);
}

export interface Cards {
  folders: LibraryFolder[];
  files: LibraryFile[];
}

const collator = new Intl.Collator();

const byName = (a: { name: string }, b: { name: string }) => collator.compare(a.name, b.name);
const byTime = (key: Exclude<SortKey, 'name'>) => (a: LibraryFile, b: LibraryFile) => collator.compare(b[key] ?? '', a[key] ?? '');

/**
 * Both lists in sort order. Names ascend; times descend with an absent time
 * last. Folders carry no times, so under a time key they keep library order.
 * Sorting once and filtering the sorted lists keeps each search keystroke to
 * a single pass.
 */
export function sortCards(folders: LibraryFolder[], files: LibraryFile[], key: SortKey): Cards {
  if (key === 'name') return { folders: [...folders].sort(byName), files: [...files].sort(byName) };
  return { folders, files: [...files].sort(byTime(key)) };
}

/** The lists a sort was made from, and the sort. */
export interface SortedLists {
  key: SortKey;
  folders: LibraryFolder[];
  files: LibraryFile[];
  sorted: Cards;
}

/**
 * Both lists in sort order, patched from the previous sort where the lists
 * changed by a few entries (the library keeps unchanged entries as the same
 * objects), so a rename or a move in a large library costs no fresh sort.
 */
export function resortCards(previous: SortedLists | null, folders: LibraryFolder[], files: LibraryFile[], key: SortKey): SortedLists {
  if (!previous || previous.key !== key) return { key, folders, files, sorted: sortCards(folders, files, key) };
  const resort = <T extends LibraryFolder | LibraryFile>(oldList: T[], oldSorted: T[], list: T[], compare: (a: T, b: T) => number) =>
    list === oldList ? oldSorted : (resortAfterChange(oldList, oldSorted, list, compare) ?? [...list].sort(compare));
  return {
    key,
    folders,
    files,
    sorted: {
      folders: key === 'name' ? resort(previous.folders, previous.sorted.folders, folders, byName) : folders,
      files: resort(previous.files, previous.sorted.files, files, key === 'name' ? byName : byTime(key)),
    },
  };
}

export function isSearching(search: string): boolean {
  return search.trim() !== '';
}

// Lower-cased names, kept per entry: entries are never changed in place (a
// change makes a new entry), so each name is lower-cased once, not on every
// keystroke.
const lowerNames = new WeakMap<object, string>();
function lowerName(entry: { name: string }): string {
  let lower = lowerNames.get(entry);
  if (lower === undefined) {
    lower = entry.name.toLowerCase();
    lowerNames.set(entry, lower);
  }
  return lower;
}

/** The cards for the current folder (null: the top level), or for a search across the library. */
export function gridCards(sorted: Cards, current: string | null, search: string): Cards {
  if (isSearching(search)) {
    const needle = search.toLowerCase();
    return {
      folders: sorted.folders.filter((folder) => lowerName(folder).includes(needle)),
      files: sorted.files.filter((file) => !file.missing && lowerName(file).includes(needle)),
    };
  }
  return {
    folders: sorted.folders.filter((folder) => (folder.parentId ?? null) === current),
    files: sorted.files.filter((file) => (file.folderId ?? null) === current),
  };
}

/** The line shown in place of note cards when there are none. */
export function emptyGridLine(search: string): string {
  return isSearching(search) ? `No results for "${search}"` : 'No notes yet.';
}

/** How many folders and notes each folder holds directly, by folder id. */
export function folderCounts(folders: LibraryFolder[], files: LibraryFile[]): Map<string, { folders: number; notes: number }> {
  const counts = new Map(folders.map((folder) => [folder.id, { folders: 0, notes: 0 }]));
  // A parent that is not in the list (a damaged index) counts nothing.
  for (const folder of folders) {
    const parent = folder.parentId ? counts.get(folder.parentId) : undefined;
    if (parent) parent.folders++;
  }
  for (const file of files) {
    const folder = file.folderId ? counts.get(file.folderId) : undefined;
    if (folder) folder.notes++;
  }
  return counts;
}

/** "3 notes, 1 folder", "1 note", "Empty". */
export function folderCountText({ folders, notes }: { folders: number; notes: number }): string {
  const parts = [];
  if (notes > 0) parts.push(`${notes} ${notes === 1 ? 'note' : 'notes'}`);
  if (folders > 0) parts.push(`${folders} ${folders === 1 ? 'folder' : 'folders'}`);
  return parts.length === 0 ? 'Empty' : parts.join(', ');
}
