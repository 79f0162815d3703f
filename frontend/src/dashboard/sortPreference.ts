// The dashboard's sort key survives restarts in local storage, JSON-encoded.

import { isSortKey, type SortKey } from './gridContents';

export const SORT_STORAGE_KEY = 'mathloom:ui:dashboardSort';

/** The stored key, or "name" when storage is unavailable or holds something else. */
export function readSortKey(): SortKey {
  try {
    const raw = localStorage.getItem(SORT_STORAGE_KEY);
    const value: unknown = raw === null ? null : JSON.parse(raw);
    return isSortKey(value) ? value : 'name';
  } catch {
    return 'name';
  }
}

export function writeSortKey(key: SortKey): void {
  try {
    localStorage.setItem(SORT_STORAGE_KEY, JSON.stringify(key));
  } catch {
    // A full or unavailable storage only costs the choice at the next start.
  }
}
