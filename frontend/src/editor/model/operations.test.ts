import { describe, expect, it } from 'vitest';
import { box, leaf, para, shape, tree } from './fixtures.test-util';
import { nextBlockId } from './ids';
import { canNestInside } from './nesting';
import { createBlock } from './newBlock';
import {
  addBlock,
  BLOCK_WARNINGS,
  deleteBlock,
  deleteBlocks,
  pasteBlocks,
  reorderBlocks,
  updateBlock,
} from './operations';
import { findBlock } from './tree';
import type { AppliedResult, Block, BlockList, OperationResult } from './types';

function appliedShape(result: OperationResult, rename: Record<number, string> = {}): string {
  expect(result.applied).toBe(true);
  return shape((result as AppliedResult).nextBlocks, rename);
}

// 1 paragraph; 2 theorem(3); 4 collapsible(5 6); 7 example(8 collapsible(9)); 10 divider
const sample = () =>
  tree(
    para(1),
    box(2, 'theorem', para(3)),
    box(4, 'collapsible', para(5), para(6)),
    box(7, 'example', para(8), box(11, 'collapsible', para(9))),
    leaf(10, 'divider'),
  );

describe('nesting rule', () => {
  it.each([
    ['divider', 'collapsible', false],
    ['divider', 'theorem', false],
    ['theorem', 'collapsible', true],
    ['theorem', 'example', false],
    ['example', 'collapsible', true],
    ['collapsible', 'collapsible', true],
    ['collapsible', 'hint', true],
    ['multiple-choice', 'collapsible', true],
    ['multiple-choice', 'definition', false],
    ['definition', 'hint', false],
    ['hint', 'theorem', false],
    ['paragraph', 'example', true],
    ['figure', 'definition', true],
    ['geogebra', 'theorem', true],
  ])('%s inside %s: %s', (child, parent, allowed) => {
    expect(canNestInside(child, parent)).toBe(allowed);
  });
});

describe('new block record', () => {
  it('draws the block id, then the choice ids, then the child id, one counter step each', () => {
    const before = nextBlockId();
    const choice = createBlock('multiple-choice');
    expect(choice.id).toBe(before + 1);
    expect(choice.choices).toEqual([
      { id: `choice-${before + 2}-0`, text: '', isCorrect: false, feedback: '' },
      { id: `choice-${before + 3}-1`, text: '', isCorrect: false, feedback: '' },
    ]);
    const theorem = createBlock('theorem');
    expect(theorem.id).toBe(before + 4);
    expect(theorem.children).toEqual([
      { id: before + 5, type: 'paragraph', title: '', content: '', heading: 'paragraph', children: null },
    ]);
  });

  it.each([
    ['paragraph', { children: null }],
    ['figure', { imageScale: 1, children: null }],
    ['divider', { dividerStyle: 'thin', children: null }],
    ['geogebra', { children: null }],
  ])('a new %s carries exactly the common keys and its own', (type, extra) => {
    const block = createBlock(type);
    expect(JSON.parse(JSON.stringify(block))).toEqual({
      id: block.id,
      type,
      title: '',
      content: '',
      heading: 'paragraph',
      ...extra,
    });
  });

  it.each(['definition', 'theorem', 'example', 'hint', 'collapsible'])('a new %s holds one empty paragraph', (type) => {
    const children = createBlock(type).children!;
    expect(children).toHaveLength(1);
    expect(children[0]).toMatchObject({ type: 'paragraph', content: '', children: null });
  });
});

describe('addBlock', () => {
  it.each<[string, Parameters<typeof addBlock>[1], number | null, number | null, 'top' | 'bottom' | undefined, string]>([
    ['appends at the end by default', 'paragraph', null, null, undefined, '1 2(3) N'],
    ['goes after insertAt by default', 'paragraph', 0, null, undefined, '1 N 2(3)'],
    ['goes at insertAt for "top"', 'paragraph', 0, null, 'top', 'N 1 2(3)'],
    ['appends for an index past the end', 'paragraph', 9, null, 'top', '1 2(3) N'],
    ['goes into a container', 'figure', null, 2, undefined, '1 2(3 N)'],
    ['goes into a container at the top', 'collapsible', 0, 2, 'top', '1 2(N(P) 3)'],
  ])('%s', (_name, type, insertAt, parent, position, expected) => {
    const blocks = tree(para(1), box(2, 'theorem', para(3)));
    const result = addBlock(blocks, type, insertAt, parent, position) as AppliedResult;
    const created = findBlock(result.nextBlocks, result.newBlockId!)!;
    const rename: Record<number, string> = { [result.newBlockId!]: 'N' };
    if (created.children) rename[created.children[0].id] = 'P';
    expect(appliedShape(result, rename)).toBe(expected);
    expect(result.separateUndoStep).toBe(true);
    expect(created.type).toBe(type);
    expect(shape(blocks)).toBe('1 2(3)');
  });

  it.each([
    ['a divider into a collapsible', 'divider', 4, BLOCK_WARNINGS.cannotAdd],
    ['a divider into a theorem', 'divider', 2, BLOCK_WARNINGS.cannotAdd],
    ['a theorem into an example', 'theorem', 7, BLOCK_WARNINGS.cannotAdd],
    ['anything into an unknown parent', 'paragraph', 99, BLOCK_WARNINGS.invalidParent],
    ['a paragraph into a paragraph', 'paragraph', 1, BLOCK_WARNINGS.noChildren],
    ['a paragraph into a divider', 'paragraph', 10, BLOCK_WARNINGS.noChildren],
  ])('refuses %s', (_name, type, parent, warning) => {
    expect(addBlock(sample(), type, null, parent)).toEqual({ applied: false, warning });
  });

  it('puts a theorem into a collapsible', () => {
    const result = addBlock(sample(), 'theorem', null, 4) as AppliedResult;
    expect(findBlock(result.nextBlocks, 4)!.children!.map((b) => b.type)).toEqual(['paragraph', 'paragraph', 'theorem']);
  });
});

describe('deleteBlock', () => {
  it.each([
    ['removes a top-level block', 1, '2(3) 4(5 6) 7(8 11(9)) 10'],
    ['removes one of several children', 5, '1 2(3) 4(6) 7(8 11(9)) 10'],
    ['removes a container with its children', 4, '1 2(3) 7(8 11(9)) 10'],
    ['deletes a theorem left without children', 3, '1 4(5 6) 7(8 11(9)) 10'],
    ['stops the cascade at a container that keeps children', 9, '1 2(3) 4(5 6) 7(8) 10'],
    ['changes nothing for an unknown id', 99, '1 2(3) 4(5 6) 7(8 11(9)) 10'],
  ])('%s', (_name, id, expected) => {
    const blocks = sample();
    const result = deleteBlock(blocks, id);
    expect(appliedShape(result)).toBe(expected);
    expect((result as AppliedResult).separateUndoStep).toBe(true);
    expect((result as AppliedResult).nextBlocks).not.toBe(blocks);
  });

  it('deletes the chain of containers that only held the deleted block', () => {
    const blocks = tree(para(1), box(2, 'theorem', box(3, 'collapsible', para(4))));
    expect(appliedShape(deleteBlock(blocks, 4))).toBe('1');
  });

  it('keeps a non-container parent that a loaded note gave children', () => {
    const blocks = tree({ ...para(1), children: [para(2)] });
    expect(appliedShape(deleteBlock(blocks, 2))).toBe('1()');
  });
});

describe('deleteBlocks', () => {
  it('refuses an empty list without a warning', () => {
    expect(deleteBlocks(sample(), [])).toEqual({ applied: false });
  });

  it.each([
    ['removes ids under different parents', [1, 5, 8], '2(3) 4(6) 7(11(9)) 10'],
    ['deletes a container whose children were all removed', [5, 6], '1 2(3) 7(8 11(9)) 10'],
    ['cascades through emptied containers', [8, 9], '1 2(3) 4(5 6) 10'],
    ['accepts an id together with its descendant', [4, 5], '1 2(3) 7(8 11(9)) 10'],
    ['ignores unknown ids', [99, 10], '1 2(3) 4(5 6) 7(8 11(9))'],
  ])('%s', (_name, ids, expected) => {
    expect(appliedShape(deleteBlocks(sample(), ids))).toBe(expected);
  });

  it('leaves containers that were empty before alone', () => {
    const blocks = tree(box(1, 'example'), para(2), box(3, 'hint', para(4)));
    expect(appliedShape(deleteBlocks(blocks, [2, 4]))).toBe('1()');
  });
});

describe('updateBlock', () => {
  it('sets the given keys over a copy and shares every untouched block', () => {
    const blocks = sample();
    const result = updateBlock(blocks, 9, { content: '<p>x</p>', heading: 'h2' }) as AppliedResult;
    expect(result.separateUndoStep).toBe(false);
    expect(findBlock(result.nextBlocks, 9)).toEqual({ ...para(9), content: '<p>x</p>', heading: 'h2' });
    expect(findBlock(blocks, 9)!.content).toBe('');
    // Only the path from the root to the block is new.
    expect(result.nextBlocks[3]).not.toBe(blocks[3]);
    expect(result.nextBlocks[3].children![0]).toBe(blocks[3].children![0]);
    for (const index of [0, 1, 2, 4]) expect(result.nextBlocks[index]).toBe(blocks[index]);
  });

  it('replaces arrays and objects whole', () => {
    const blocks = tree({ ...leaf(1, 'divider'), pageBreak: { html: 'page', pdf: true, pptx: true } });
    const result = updateBlock(blocks, 1, { pageBreak: { html: 'none' } }) as AppliedResult;
    expect(result.nextBlocks[0].pageBreak).toEqual({ html: 'none' });
  });

  it('refuses an unknown id', () => {
    expect(updateBlock(sample(), 99, { content: 'x' })).toEqual({ applied: false, warning: BLOCK_WARNINGS.invalidBlock });
  });
});

describe('reorderBlocks', () => {
  const flat = () => tree(para(1), para(2), para(3), para(4), box(5, 'collapsible', para(6), para(7)));

  it.each<[string, number[], number | undefined, number | null, string]>([
    ['moves blocks 0 and 1 to insertAt 3 (indices 1 and 2)', [1, 2], 3, null, '3 1 2 4 5(6 7)'],
    ['moves a block to the front by default', [4], undefined, null, '4 1 2 3 5(6 7)'],
    ['leaves a block moved to its own index in place', [2], 1, null, '1 2 3 4 5(6 7)'],
    ['counts only moved blocks before insertAt', [1, 4], 2, null, '2 1 4 3 5(6 7)'],
    ['keeps the source order of the moved blocks', [3, 1], 0, null, '1 3 2 4 5(6 7)'],
    ['appends for an index past the end', [1], 99, null, '2 3 4 5(6 7) 1'],
    ['moves into a container', [2, 3], 1, 5, '1 4 5(6 2 3 7)'],
    ['moves out of a container', [7], 0, null, '7 1 2 3 4 5(6)'],
    ['ignores ids under other parents', [1, 6], 2, null, '2 1 3 4 5(6 7)'],
  ])('%s', (_name, ids, insertAt, parent, expected) => {
    expect(appliedShape(reorderBlocks(flat(), ids, insertAt, parent))).toBe(expected);
  });

  it('deletes a container whose only child moved out, in the same result', () => {
    const blocks = tree(para(1), box(2, 'example', para(3)));
    const result = reorderBlocks(blocks, [3], 0) as AppliedResult;
    expect(shape(result.nextBlocks)).toBe('3 1');
    expect(result.separateUndoStep).toBe(true);
  });

  it.each<[string, number[], number | null, OperationResult]>([
    ['an empty list', [], null, { applied: false }],
    ['ids that are not found', [98, 99], null, { applied: false }],
    ['a divider into a collapsible', [10], 4, { applied: false, warning: BLOCK_WARNINGS.cannotMove }],
    ['a theorem into an example', [2], 7, { applied: false, warning: BLOCK_WARNINGS.cannotMove }],
    ['a block into itself', [4], 4, { applied: false }],
    ['a block into its own descendant', [7], 11, { applied: false }],
    ['a block into an unknown target', [1], 99, { applied: false, warning: BLOCK_WARNINGS.invalidTarget }],
    ['a block into a paragraph', [1], 3, { applied: false, warning: BLOCK_WARNINGS.invalidTarget }],
  ])('refuses %s', (_name, ids, parent, expected) => {
    expect(reorderBlocks(sample(), ids, 0, parent)).toEqual(expected);
  });

  it('puts a theorem into a collapsible', () => {
    expect(appliedShape(reorderBlocks(sample(), [2], 0, 4))).toBe('1 4(2(3) 5 6) 7(8 11(9)) 10');
  });
});

describe('pasteBlocks', () => {
  const clipboard = (): BlockList => [
    box(50, 'collapsible', para(51), box(52, 'theorem', para(53))),
    {
      ...leaf(60, 'multiple-choice'),
      choices: [
        { id: 'choice-7-0', text: 'a', isCorrect: true, feedback: '' },
        { id: 'choice-8-1', text: 'b', isCorrect: false, feedback: '' },
      ],
    },
  ];

  function allIds(list: BlockList): number[] {
    return list.flatMap((block) => [block.id, ...allIds(block.children ?? [])]);
  }

  it('inserts copies with fresh ids, parents first, and keeps choice ids', () => {
    const source = clipboard();
    const first = pasteBlocks(tree(para(1), para(2)), source, 1) as AppliedResult;
    const second = pasteBlocks(first.nextBlocks, source, null) as AppliedResult;

    const pasted = first.nextBlocks.slice(1, 3);
    const ids = allIds(pasted);
    expect(first.insertedIds).toEqual([pasted[0].id, pasted[1].id]);
    expect(ids).toEqual([...ids].sort((a, b) => a - b));
    expect(new Set([...ids, ...allIds(second.nextBlocks.slice(4))]).size).toBe(ids.length * 2);
    expect(ids.some((id) => allIds(source).includes(id))).toBe(false);
    expect(second.nextBlocks.slice(4).map((b) => b.type)).toEqual(['collapsible', 'multiple-choice']);
    expect(second.nextBlocks[5].choices).toEqual(source[1].choices);
    expect(first.separateUndoStep).toBe(true);
  });

  it('keeps the pasted result independent of the clipboard records', () => {
    const source = clipboard() as Block[];
    const result = pasteBlocks([], source, null) as AppliedResult;
    (source[1].choices as unknown as { text: string }[])[0].text = 'changed';
    (source[0].children as Block[]).pop();
    expect(result.nextBlocks[1].choices![0].text).toBe('a');
    expect(result.nextBlocks[0].children).toHaveLength(2);
  });

  it.each<[string, number | null, number, string]>([
    ['appends to the top level by default', null, 0, '1 2(3) P'],
    ['inserts into a container at an index', 0, 2, '1 2(P 3)'],
  ])('%s', (_name, insertAt, parent, expected) => {
    const result = pasteBlocks(tree(para(1), box(2, 'hint', para(3))), [para(70)], insertAt, parent === 0 ? null : parent);
    expect(appliedShape(result, { [(result as AppliedResult).insertedIds![0]]: 'P' })).toBe(expected);
  });

  it.each<[string, BlockList, number | null, OperationResult]>([
    ['an empty list', [], null, { applied: false }],
    ['a divider into a collapsible', [leaf(70, 'divider')], 4, { applied: false, warning: BLOCK_WARNINGS.cannotPaste }],
    ['a theorem into an example', [box(70, 'theorem', para(71))], 7, { applied: false, warning: BLOCK_WARNINGS.cannotPaste }],
    ['into an unknown target', [para(70)], 99, { applied: false, warning: BLOCK_WARNINGS.invalidPasteTarget }],
    ['into a paragraph', [para(70)], 1, { applied: false, warning: BLOCK_WARNINGS.invalidPasteTarget }],
  ])('refuses %s', (_name, blocksToPaste, parent, expected) => {
    expect(pasteBlocks(sample(), blocksToPaste, null, parent)).toEqual(expected);
  });

  it('checks only the top-level pasted types against the target', () => {
    const nested = [box(70, 'collapsible', box(71, 'theorem', para(72)))];
    const result = pasteBlocks(sample(), nested, 0, 7) as AppliedResult;
    expect(findBlock(result.nextBlocks, 7)!.children!.map((b) => b.type)).toEqual(['collapsible', 'paragraph', 'collapsible']);
    expect(findBlock(result.nextBlocks, result.insertedIds![0])!.children![0].type).toBe('theorem');
  });
});
