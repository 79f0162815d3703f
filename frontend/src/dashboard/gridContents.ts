// What the dashboard grid shows: the folder and note cards of the current
// folder, or the search results across the whole library, in sort order.

import type { LibraryFile, LibraryFolder } from '../bridge/types';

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

/**
 * Both lists in sort order. Names ascend; times descend with an absent time
 * last. Folders carry no times, so under a time key they keep library order.
 * Sorting once and filtering the sorted lists keeps each search keystroke to
 * a single pass.
 */
export function sortCards(folders: LibraryFolder[], files: LibraryFile[], key: SortKey): Cards {
  if (key === 'name') {
    const byName = (a: { name: string }, b: { name: string }) => collator.compare(a.name, b.name);
    return { folders: [...folders].sort(byName), files: [...files].sort(byName) };
  }
  return { folders, files: [...files].sort((a, b) => collator.compare(b[key] ?? '', a[key] ?? '')) };
}

export function isSearching(search: string): boolean {
  return search.trim() !== '';
}

/** The cards for the current folder (null: the top level), or for a search across the library. */
export function gridCards(sorted: Cards, current: string | null, search: string): Cards {
  if (isSearching(search)) {
    const needle = search.toLowerCase();
    return {
      folders: sorted.folders.filter((folder) => folder.name.toLowerCase().includes(needle)),
      files: sorted.files.filter((file) => !file.missing && file.name.toLowerCase().includes(needle)),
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
