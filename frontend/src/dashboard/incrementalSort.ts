// Keeping a sorted copy of a list up to date when the list changes by a few
// entries (a rename, a move, a new note), instead of sorting ten thousand
// names again. The answer is always what a fresh stable sort of the new list
// would give: equal entries keep the order they have in the list.

/** Beyond this many entries added or removed a fresh sort is cheaper. */
export const MAX_PATCHED_ENTRIES = 64;

/**
 * The new list in sorted order, made from the old list's sorted copy.
 * Entries are told apart by identity: a changed entry is a new object. Null
 * when a fresh sort is the better way: many entries changed, or the entries
 * both lists share stand in another order.
 */
export function resortAfterChange<T extends object>(
  oldList: readonly T[],
  oldSorted: readonly T[],
  newList: readonly T[],
  compare: (a: T, b: T) => number,
): T[] | null {
  const inNew = new Set(newList);
  const removed = new Set<T>();
  for (const entry of oldList) if (!inNew.has(entry)) removed.add(entry);
  if (removed.size > MAX_PATCHED_ENTRIES) return null;
  const inOld = new Set(oldList);
  const added: T[] = [];
  for (const entry of newList) {
    if (inOld.has(entry)) continue;
    added.push(entry);
    if (added.length > MAX_PATCHED_ENTRIES) return null;
  }

  // Equal entries stand in list order, so the shared ones must keep theirs.
  let o = 0;
  for (const entry of newList) {
    if (!inOld.has(entry)) continue;
    while (removed.has(oldList[o])) o++;
    if (oldList[o] !== entry) return null;
    o++;
  }

  const sorted = removed.size === 0 ? [...oldSorted] : oldSorted.filter((entry) => !removed.has(entry));
  if (added.length === 0) return sorted;
  // Positions in the new list break ties, as a stable sort would; built only when a tie is met.
  let positions: Map<T, number> | null = null;
  const position = (entry: T) => {
    positions ??= new Map(newList.map((e, i) => [e, i] as const));
    return positions.get(entry)!;
  };
  const before = (a: T, b: T) => {
    const order = compare(a, b);
    return order !== 0 ? order < 0 : position(a) < position(b);
  };
  for (const entry of added) {
    let low = 0;
    let high = sorted.length;
    while (low < high) {
      const middle = (low + high) >>> 1;
      if (before(sorted[middle], entry)) low = middle + 1;
      else high = middle;
    }
    sorted.splice(low, 0, entry);
  }
  return sorted;
}
