import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { MAX_PATCHED_ENTRIES, resortAfterChange } from './incrementalSort';

interface Entry {
  name: string;
}
const byName = (a: Entry, b: Entry) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0);
const fresh = (list: Entry[]) => [...list].sort(byName);

// Few distinct names, so that ties (which a stable sort leaves in list order) are common.
const name = fc.constantFrom('a', 'b', 'c', 'd', 'e');
type Change = { kind: 'rename' | 'remove' | 'add'; at: number; name: string };
const change = fc.record({ kind: fc.constantFrom<Change['kind']>('rename', 'remove', 'add'), at: fc.nat(), name });

/** What the library does: a rename replaces the entry in place, a removal drops it, an addition goes to the end. */
function applyChange(list: Entry[], { kind, at, name: newName }: Change): Entry[] {
  if (kind === 'add' || list.length === 0) return [...list, { name: newName }];
  const index = at % list.length;
  if (kind === 'remove') return list.filter((_, i) => i !== index);
  return list.map((entry, i) => (i === index ? { name: newName } : entry));
}

describe('resortAfterChange', () => {
  it('answers what a fresh stable sort of the new list gives, equal names included', () => {
    fc.assert(
      fc.property(fc.array(name, { maxLength: 40 }), fc.array(change, { maxLength: 6 }), (names, changes) => {
        const oldList = names.map((n) => ({ name: n }));
        const newList = changes.reduce(applyChange, oldList);
        const patched = resortAfterChange(oldList, fresh(oldList), newList, byName);
        expect(patched).not.toBeNull();
        // Identity, not just names: equal names must stand in the order of the new list.
        expect(patched).toEqual(fresh(newList));
        patched!.forEach((entry, i) => expect(entry).toBe(fresh(newList)[i]));
      }),
    );
  });

  it.each([
    ['more entries added than are worth patching', (list: Entry[]) => [...list, ...Array.from({ length: MAX_PATCHED_ENTRIES + 1 }, () => ({ name: 'z' }))]],
    ['more entries removed than are worth patching', (list: Entry[]) => list.slice(MAX_PATCHED_ENTRIES + 1)],
    ['the shared entries in another order', (list: Entry[]) => [...list].reverse()],
  ])('leaves it to a fresh sort with %s', (_, changed) => {
    const oldList = Array.from({ length: 100 }, (_, i) => ({ name: `n${i % 7}` }));
    expect(resortAfterChange(oldList, fresh(oldList), changed(oldList), byName)).toBeNull();
  });

  it('compares only the added entries, by halving', () => {
    const oldList = Array.from({ length: 4096 }, (_, i) => ({ name: String(i).padStart(5, '0') }));
    const newList = [...oldList.slice(1), { name: '02000x' }];
    let comparisons = 0;
    const counted = (a: Entry, b: Entry) => {
      comparisons++;
      return byName(a, b);
    };
    const sorted = fresh(oldList);
    expect(resortAfterChange(oldList, sorted, newList, counted)).toEqual(fresh(newList));
    expect(comparisons).toBeLessThanOrEqual(13);
  });
});
