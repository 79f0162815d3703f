import { beforeEach, describe, expect, it } from 'vitest';
import { box, para, shape, tree } from '../model/fixtures.test-util';
import { BlockStore } from '../model/history';
import * as model from '../model/operations';
import { findBlock } from '../model/tree';
import type { BlockId, BlockList, OperationResult } from '../model/types';
import { blockClipboardActions, clipboardBlocks, resetBlockClipboard } from './blockClipboard';
import { SelectionStore } from './SelectionStore';

/** One page: a block store with the model's operations bound as the page binds them, and warnings kept. */
function page(blocks: BlockList) {
  const store = new BlockStore();
  store.resetBlocks(blocks);
  const warnings: string[] = [];
  const apply = (result: OperationResult) => {
    if (result.applied) {
      store.setBlocks(result.nextBlocks, { separateUndoStep: result.separateUndoStep });
      return result;
    }
    if (result.warning) warnings.push(result.warning);
    return null;
  };
  const selection = new SelectionStore();
  const ops = {
    getBlocks: () => store.blocks,
    deleteBlocks: (ids: readonly BlockId[]) => apply(model.deleteBlocks(store.blocks, ids)),
    pasteBlocks: (list: BlockList, at: number | null = null, parent: BlockId | null = null) => apply(model.pasteBlocks(store.blocks, list, at, parent)),
  };
  return { store, selection, warnings, actions: blockClipboardActions(ops, selection) };
}

beforeEach(resetBlockClipboard);

// 1, theorem 2 (3), 4, example 5 (6), hint 7 (8)
const note = () => tree(para(1), box(2, 'theorem', para(3)), para(4), box(5, 'example', para(6)), box(7, 'hint', para(8)));

describe('block clipboard', () => {
  it('copy then paste with nothing selected appends copies with new ids and selects them; again appends another set', () => {
    const { store, selection, actions } = page(note());
    selection.setSelectedBlockIds([4, 2]);
    actions.copySelectedBlocks();
    expect(clipboardBlocks().map((b) => b.id)).toEqual([2, 4]);
    selection.clear();

    actions.handlePaste();
    const first = selection.getSelectedIds();
    expect(first).toHaveLength(2);
    expect(store.blocks.slice(-2).map((b) => b.id)).toEqual(first);
    expect(store.blocks.slice(-2).map((b) => b.type)).toEqual(['theorem', 'paragraph']);
    expect(first.some((id) => [2, 4].includes(id))).toBe(false);
    // The theorem's child was copied with it, under a new id too.
    const copiedTheorem = findBlock(store.blocks, first[0])!;
    expect(copiedTheorem.children).toHaveLength(1);
    expect(copiedTheorem.children![0].id).not.toBe(3);

    selection.clear();
    actions.handlePaste();
    const second = selection.getSelectedIds();
    expect(store.blocks).toHaveLength(9);
    expect(second.some((id) => first.includes(id))).toBe(false);

    // Each paste is one undo step.
    store.undo();
    expect(store.blocks).toHaveLength(7);
  });

  it('pastes into an example right after the selected child, and refuses a forbidden kind with nothing changed', () => {
    const { store, selection, warnings, actions } = page(note());
    selection.setSelectedBlockIds([1]);
    actions.copySelectedBlocks();
    selection.setSelectedBlockIds([6]);
    actions.handlePaste();
    expect(shape(store.blocks, { [selection.getSelectedIds()[0]]: 'p' })).toBe('1 2(3) 4 5(6 p) 7(8)');

    selection.setSelectedBlockIds([2]);
    actions.copySelectedBlocks();
    selection.setSelectedBlockIds([6]);
    const before = store.blocks;
    actions.handlePaste();
    expect(warnings).toEqual(['Cannot paste this block inside another block.']);
    expect(store.blocks).toBe(before);
    expect(selection.getSelectedIds()).toEqual([6]);
  });

  it('cutting the only child of a hint removes the hint, and pasting brings back only the child', () => {
    const { store, selection, actions } = page(note());
    selection.setSelectedBlockIds([8]);
    actions.cutSelectedBlocks();
    expect(shape(store.blocks)).toBe('1 2(3) 4 5(6)');
    expect(selection.getSelectedIds()).toEqual([]);
    actions.handlePaste();
    const [pasted] = selection.getSelectedIds();
    expect(shape(store.blocks, { [pasted]: 'p' })).toBe('1 2(3) 4 5(6) p');
    expect(findBlock(store.blocks, pasted)!.type).toBe('paragraph');
  });

  it('copies the top-most selection only, and deletes it in one undo step', () => {
    const { store, selection, actions } = page(note());
    selection.setSelectedBlockIds([3, 2, 1]);
    actions.copySelectedBlocks();
    expect(clipboardBlocks().map((b) => b.id)).toEqual([1, 2]);
    actions.deleteSelectedBlocks();
    expect(shape(store.blocks)).toBe('4 5(6) 7(8)');
    expect(selection.getSelectedIds()).toEqual([]);
    store.undo();
    expect(shape(store.blocks)).toBe('1 2(3) 4 5(6) 7(8)');
  });

  it('does nothing with an empty selection or an empty clipboard', () => {
    const { store, selection, actions } = page(note());
    const before = store.blocks;
    actions.copySelectedBlocks();
    actions.cutSelectedBlocks();
    actions.deleteSelectedBlocks();
    actions.handlePaste();
    expect(store.blocks).toBe(before);
    expect(clipboardBlocks()).toEqual([]);
    expect(selection.getSelectedIds()).toEqual([]);
  });

  it('keeps its content for another page', () => {
    const one = page(note());
    one.selection.setSelectedBlockIds([2]);
    one.actions.copySelectedBlocks();
    const other = page(tree(para(50)));
    other.actions.handlePaste();
    expect(other.store.blocks.map((b) => b.type)).toEqual(['paragraph', 'theorem']);
  });
});
