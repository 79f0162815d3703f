import { describe, expect, it } from 'vitest';
import { breadcrumbChain, folderTree, type FolderNode } from './folderPaths';
import { folder } from '../library/fakeLibrary';

const folders = [
  folder('a', 'Algebra'),
  folder('b', 'Groups', 'a'),
  folder('c', 'Analysis'),
  folder('d', 'Finite', 'b'),
  folder('e', 'Rings', 'a'),
  folder('orphan', 'Lost', 'gone'),
  folder('under-orphan', 'Lost child', 'orphan'),
];

const shape = (nodes: FolderNode[]): unknown[] => nodes.map((n) => [n.folder.id, shape(n.children)]);

describe('folderTree', () => {
  it('nests folders by parent in library order and leaves out those whose parent is not in the library', () => {
    expect(shape(folderTree(folders))).toEqual([
      ['a', [['b', [['d', []]]], ['e', []]]],
      ['c', []],
    ]);
  });
});

describe('breadcrumbChain', () => {
  it.each([
    ['the top level', null, []],
    ['a top-level folder', 'a', ['a']],
    ['a deep folder, top down', 'd', ['a', 'b', 'd']],
    ['a folder whose parent is missing', 'under-orphan', ['orphan', 'under-orphan']],
    ['an id not in the library', 'nowhere', []],
  ])('%s', (_name, current, expected) => {
    expect(breadcrumbChain(folders, current).map((f) => f.id)).toEqual(expected);
  });

  it('stops at a cycle in a damaged index', () => {
    const cyclic = [folder('x', 'X', 'y'), folder('y', 'Y', 'x')];
    expect(breadcrumbChain(cyclic, 'x').map((f) => f.id)).toEqual(['y', 'x']);
  });
});
