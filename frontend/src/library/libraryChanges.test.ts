import { describe, expect, it } from 'vitest';
import { keepUnchanged } from './libraryChanges';
import { note } from './fakeLibrary';

describe('keepUnchanged', () => {
  const shown = [note('a', 'Alpha'), note('b', 'Beta'), note('c', 'Gamma')];
  const reloaded = () => shown.map((entry) => ({ ...entry }));

  it('answers the shown list itself when the reload brings the same entries', () => {
    expect(keepUnchanged(shown, reloaded())).toBe(shown);
  });

  it.each([
    ['a renamed entry', (list: typeof shown) => list.map((e) => (e.id === 'b' ? { ...e, name: 'Beta 2' } : e)), ['a', 'c']],
    ['an entry that gained a member', (list: typeof shown) => list.map((e) => (e.id === 'b' ? { ...e, extra: 1 } : e)), ['a', 'c']],
    ['a new entry', (list: typeof shown) => [...list, note('d', 'Delta')], ['a', 'b', 'c']],
    ['a removed entry', (list: typeof shown) => list.filter((e) => e.id !== 'a'), ['b', 'c']],
    ['entries in another order', (list: typeof shown) => [...list].reverse(), ['a', 'b', 'c']],
  ])('keeps the unchanged entries as they were with %s, and takes the reload otherwise', (_, change, keptIds) => {
    const loaded = change(reloaded());
    const answer = keepUnchanged(shown, loaded);
    expect(answer).not.toBe(shown);
    expect(answer).toEqual(loaded);
    for (const entry of answer) {
      const old = shown.find((e) => e.id === entry.id);
      if (keptIds.includes(entry.id)) expect(entry).toBe(old);
      else expect(entry).not.toBe(old);
    }
  });
});
