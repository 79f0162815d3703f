import { describe, expect, it } from 'vitest';
import { emptyGridLine, gridCards, sortCards, type SortKey } from './gridContents';
import { folder, note } from '../library/fakeLibrary';

const folders = [folder('f1', 'Zeta'), folder('f2', 'alpha'), folder('f3', 'Beta', 'f1'), folder('f4', 'Orphan', 'gone')];
const files = [
  note('n1', 'Groups', null, { addedAt: '2025-01-02T10:00:00+01:00', lastOpenedAt: '2025-03-01T10:00:00+01:00' }),
  note('n2', 'algebra basics', 'f1', { addedAt: '2025-01-03T10:00:00+01:00', lastOpenedAt: '' }),
  note('n3', 'Fields', null, { addedAt: '2025-01-01T10:00:00+01:00', lastOpenedAt: '2025-04-01T10:00:00+01:00' }),
  note('n4', 'Lost Groups', null, { addedAt: '2025-01-04T10:00:00+01:00', missing: true }),
  note('n5', 'Rings', 'f3', { addedAt: '', lastOpenedAt: undefined as unknown as string }),
];

const ids = (cards: { folders: { id: string }[]; files: { id: string }[] }) => [
  cards.folders.map((f) => f.id),
  cards.files.map((f) => f.id),
];

describe('sortCards', () => {
  it.each<[SortKey, string[], string[]]>([
    ['name', ['f2', 'f3', 'f4', 'f1'], ['n2', 'n3', 'n1', 'n4', 'n5']],
    // newest first; an empty time counts as the empty text and comes last; folders keep library order
    ['addedAt', ['f1', 'f2', 'f3', 'f4'], ['n4', 'n2', 'n1', 'n3', 'n5']],
    // notes never opened (empty or absent) come last, in library order among themselves
    ['lastOpenedAt', ['f1', 'f2', 'f3', 'f4'], ['n3', 'n1', 'n2', 'n4', 'n5']],
  ])('by %s', (key, expectedFolders, expectedFiles) => {
    expect(ids(sortCards(folders, files, key))).toEqual([expectedFolders, expectedFiles]);
  });

  it('leaves the library lists themselves unchanged', () => {
    sortCards(folders, files, 'name');
    expect(files.map((f) => f.id)).toEqual(['n1', 'n2', 'n3', 'n4', 'n5']);
  });
});

describe('gridCards', () => {
  const sorted = sortCards(folders, files, 'name');
  it.each<[string, string | null, string, string[][]]>([
    ['the top level, missing notes included', null, '', [['f2', 'f1'], ['n3', 'n1', 'n4']]],
    ['a folder', 'f1', '', [['f3'], ['n2']]],
    ['a folder id not in the library', 'nowhere', '', [[], []]],
    ['a blank search is no search', 'f1', '   ', [['f3'], ['n2']]],
    ['a search across all folders, case-insensitive', 'f1', 'RIN', [[], ['n5']]],
    ['a search matching folders and notes everywhere', null, 'a', [['f2', 'f3', 'f4', 'f1'], ['n2']]],
    ['a search finds folders whose parent is missing', null, 'orph', [['f4'], []]],
    ['blanks at the ends of the search count', null, 'groups ', [[], []]],
    ['a search only a missing note matches shows nothing', null, 'lost', [[], []]],
  ])('%s', (_name, current, search, expected) => {
    expect(ids(gridCards(sorted, current, search))).toEqual(expected);
  });
});

describe('emptyGridLine', () => {
  it.each([
    ['', 'No notes yet.'],
    ['  ', 'No notes yet.'],
    ['lost ', 'No results for "lost "'],
  ])('for %j', (search, line) => {
    expect(emptyGridLine(search)).toBe(line);
  });
});
