// Moving through a vertical group of entries with the keyboard (a menu, a
// palette that is one Tab stop): the key's next position among `count`
// entries, wrapping at the ends, or null for a key the group does not take.
// From no position (-1), Down goes to the first entry and Up to the last.

export function rovingIndex(key: string, current: number, count: number): number | null {
  if (count <= 0) return null;
  const at = current >= 0 && current < count ? current : -1;
  if (key === 'ArrowDown') return at < 0 ? 0 : (at + 1) % count;
  if (key === 'ArrowUp') return at < 0 ? count - 1 : (at - 1 + count) % count;
  if (key === 'Home') return 0;
  if (key === 'End') return count - 1;
  return null;
}
