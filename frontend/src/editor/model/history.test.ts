import { describe, expect, it } from 'vitest';
import { box, para, shape } from './fixtures.test-util';
import { BlockStore } from './history';
import { deleteBlock, reorderBlocks, updateBlock } from './operations';
import { sameContent } from './sameContent';
import type { AppliedResult, BlockList } from './types';

/** A store on a hand-driven clock. */
function storeAt(initial: BlockList) {
  const clock = { now: 1_000_000 };
  const store = new BlockStore(initial, () => clock.now);
  const edit = (text: string) =>
    store.setBlocks((blocks) => (updateBlock(blocks, 1, { content: text }) as AppliedResult).nextBlocks);
  const content = () => store.blocks[0].content;
  const undoAll = () => {
    let steps = 0;
    while (store.getSnapshot().canUndo) {
      store.undo();
      steps++;
    }
    return steps;
  };
  return { clock, store, edit, content, undoAll };
}

describe('block history', () => {
  it.each([
    [200, 1],
    [300, 1],
    [301, 20],
    [400, 20],
  ])('twenty edits %i ms apart form %i undo step(s)', (gap, steps) => {
    const { clock, edit, content, undoAll } = storeAt([para(1)]);
    for (let i = 1; i <= 20; i++) {
      edit(`v${i}`);
      clock.now += gap;
    }
    expect(content()).toBe('v20');
    expect(undoAll()).toBe(steps);
    expect(content()).toBe('');
  });

  it('keeps at most 100 steps: the 101st drops the oldest', () => {
    const { clock, edit, content, undoAll } = storeAt([para(1)]);
    for (let i = 1; i <= 101; i++) {
      edit(`v${i}`);
      clock.now += 400;
    }
    expect(undoAll()).toBe(100);
    // The step back to the empty text was the oldest and is gone.
    expect(content()).toBe('v1');
  });

  it('records nothing for a change that leaves the content as it was', () => {
    const { store } = storeAt([para(1), box(2, 'hint', para(3))]);
    store.setBlocks((blocks) => (deleteBlock(blocks, 99) as AppliedResult).nextBlocks, { separateUndoStep: true });
    store.setBlocks(structuredClone(store.blocks) as BlockList, { separateUndoStep: true });
    store.setBlocks((blocks) => (updateBlock(blocks, 3, { content: '' }) as AppliedResult).nextBlocks);
    expect(store.getSnapshot().canUndo).toBe(false);
  });

  it('lets a change right after an undo join the open step', () => {
    const { clock, store, edit, content } = storeAt([para(1)]);
    edit('a'); // step recorded at t
    clock.now += 100;
    edit('ab'); // merged
    store.undo(); // back to ''
    expect(content()).toBe('');
    expect(store.getSnapshot().canRedo).toBe(true);
    clock.now += 100;
    edit('x'); // within 300 ms of the last recorded change: no new step, redo dropped
    expect(store.getSnapshot()).toMatchObject({ canUndo: false, canRedo: false });
    clock.now += 400;
    edit('xy');
    store.undo();
    expect(content()).toBe('x');
  });

  it('undoes and redoes, and a new change empties the redo stack', () => {
    const { clock, store, edit, content } = storeAt([para(1)]);
    for (const text of ['a', 'b', 'c']) {
      edit(text);
      clock.now += 500;
    }
    store.undo();
    store.undo();
    expect(content()).toBe('a');
    store.redo();
    expect(content()).toBe('b');
    edit('z');
    expect(store.getSnapshot().canRedo).toBe(false);
    store.redo();
    expect(content()).toBe('z');
    store.undo();
    expect(content()).toBe('b');
  });

  it('separates a step when asked, even within the merge window', () => {
    const { store, edit, undoAll } = storeAt([para(1)]);
    edit('a');
    store.setBlocks((blocks) => [...blocks, para(2)], { separateUndoStep: true });
    edit('b');
    expect(undoAll()).toBe(2);
  });

  it('restores both an example and its moved-out only child with one undo', () => {
    const { store } = storeAt([para(1), box(2, 'example', para(3))]);
    const result = reorderBlocks(store.blocks, [3], 0) as AppliedResult;
    store.setBlocks(result.nextBlocks, { separateUndoStep: result.separateUndoStep });
    expect(shape(store.blocks)).toBe('3 1');
    store.undo();
    expect(shape(store.blocks)).toBe('1 2(3)');
  });

  it('empties the history on reset and starts the merge window afresh', () => {
    const { clock, store, edit, undoAll } = storeAt([para(1)]);
    edit('a');
    clock.now += 500;
    edit('b');
    store.resetBlocks([para(1, 'loaded')]);
    expect(store.getSnapshot()).toMatchObject({ canUndo: false, canRedo: false });
    edit('c');
    expect(undoAll()).toBe(1);
    expect(store.blocks[0].content).toBe('loaded');
  });

  it('keeps recorded states independent of later changes', () => {
    const loaded = [para(1, 'original')];
    const { store, edit } = storeAt([]);
    store.resetBlocks(loaded);
    // The loaded list is taken over frozen: the caller can no longer change it.
    expect(() => {
      (loaded[0] as { content: string }).content = 'changed by the caller';
    }).toThrow(TypeError);
    expect(store.blocks[0].content).toBe('original');
    edit('edited');
    expect(() => {
      (store.blocks[0] as { content: string }).content = 'mutated';
    }).toThrow(TypeError);
    store.undo();
    expect(store.blocks[0].content).toBe('original');
  });

  it('tells subscribers about every state change', () => {
    const { store, edit } = storeAt([para(1)]);
    let calls = 0;
    const stop = store.subscribe(() => calls++);
    edit('a');
    store.undo();
    store.redo();
    stop();
    edit('b');
    expect(calls).toBe(3);
  });
});

describe('content comparison', () => {
  it.each<[string, unknown, unknown, boolean]>([
    ['key order does not matter', { a: 1, b: [1, { c: 'x' }] }, { b: [1, { c: 'x' }], a: 1 }, true],
    ['an undefined key counts as absent', { a: 1, b: undefined }, { a: 1 }, true],
    ['a null key is not absent', { a: 1, b: null }, { a: 1 }, false],
    ['a deep difference', { a: [{ b: 'x' }] }, { a: [{ b: 'y' }] }, false],
    ['arrays differ in length', [1, 2], [1, 2, 3], false],
    ['an array is not an object', { 0: 1 }, [1], false],
    ['a number is not a text', { a: 1 }, { a: '1' }, false],
    ['an extra key on the right', { a: 1 }, { a: 1, b: 2 }, false],
  ])('%s', (_name, a, b, equal) => {
    expect(sameContent(a, b)).toBe(equal);
    expect(sameContent(b, a)).toBe(equal);
  });
});
