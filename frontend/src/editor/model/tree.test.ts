import { describe, expect, it } from 'vitest';
import { box, para, tree } from './fixtures.test-util';
import { descendantIds, findBlock, findParent, selectionClosure, topMostIds } from './tree';

// 1; 2(3 4(5 6)); 7(8)
const blocks = tree(para(1), box(2, 'collapsible', para(3), box(4, 'theorem', para(5), para(6))), box(7, 'hint', para(8)));

describe('tree queries', () => {
  it.each([
    [1, 1, null],
    [5, 5, 4],
    [4, 4, 2],
    [8, 8, 7],
    [99, null, null],
  ])('block %i: found %s, parent %s', (id, found, parent) => {
    expect(findBlock(blocks, id)?.id ?? null).toBe(found);
    expect(findParent(blocks, id)?.id ?? null).toBe(parent);
  });

  it('finds the first of duplicate ids, depth-first', () => {
    const duplicates = tree(box(1, 'hint', { ...para(9), content: 'inner' }), { ...para(9), content: 'outer' });
    expect(findBlock(duplicates, 9)!.content).toBe('inner');
  });

  it.each([
    [2, [3, 4, 5, 6]],
    [4, [5, 6]],
    [1, []],
    [99, []],
  ])('descendants of %i', (id, expected) => {
    expect(descendantIds(blocks, id)).toEqual(expected);
  });

  it.each([
    [[5, 2, 8], [2, 8]],
    [[6, 4, 1], [4, 1]],
    [[8, 7, 3], [7, 3]],
    [[99, 5], [99, 5]],
  ])('top-most filter of %j', (ids, expected) => {
    expect(topMostIds(blocks, ids)).toEqual(expected);
  });

  it('selection closure adds every descendant', () => {
    expect([...selectionClosure(blocks, [4, 7])].sort((a, b) => a - b)).toEqual([4, 5, 6, 7, 8]);
  });
});
