import { afterEach, describe, expect, it, vi } from 'vitest';
import { useWarning, WarningProvider } from './WarningChannel';
import { actSync, renderHook } from '../testing/renderHook';
import { BlockOpsProvider, useBlockOps, useBlocks, usePendingEdits, type BlockOps } from './BlockOpsContext';
import { box, para, shape } from '../model/fixtures.test-util';
import { BLOCK_WARNINGS } from '../model/operations';

function renderOps() {
  const rendered = renderHook(
    () => ({ ops: useBlockOps(), state: useBlocks(), warnings: useWarning(), edits: usePendingEdits()! }),
    undefined,
    (children) => (
      <WarningProvider>
        <BlockOpsProvider>{children}</BlockOpsProvider>
      </WarningProvider>
    ),
  );
  const current = () => rendered.result.current;
  actSync(() => current().ops.resetBlocks([para(1), box(2, 'example', para(3))]));
  return current;
}

describe('block operations provider', () => {
  afterEach(() => vi.restoreAllMocks());

  it('applies a result to the store, renders the new list and answers the result', () => {
    const current = renderOps();
    const ops = current().ops;
    const result = actSync(() => ops.addBlock('divider'));
    expect(result).toMatchObject({ applied: true, separateUndoStep: true });
    expect(shape(current().state.blocks)).toBe(`1 2(3) ${result!.newBlockId}`);
    expect(current().state).toMatchObject({ canUndo: true, canRedo: false });
    // The operations keep their identity while the list changes.
    expect(current().ops).toBe(ops);
  });

  it('computes each operation from the latest list, also within one event', () => {
    const current = renderOps();
    actSync(() => {
      current().ops.updateBlock(1, { content: 'a' });
      current().ops.updateBlock(1, { title: 'b' });
    });
    expect(current().state.blocks[0]).toMatchObject({ content: 'a', title: 'b' });
  });

  it('shows the warning of a refused operation as an error and answers null', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const current = renderOps();
    expect(actSync(() => current().ops.addBlock('theorem', null, 2))).toBeNull();
    expect(current().warnings.warning).toMatchObject({ message: BLOCK_WARNINGS.cannotAdd, type: 'error' });
    expect(current().state.canUndo).toBe(false);
  });

  it('answers null without a warning for a refusal that has none', () => {
    const current = renderOps();
    expect(actSync(() => current().ops.deleteBlocks([]))).toBeNull();
    expect(current().warnings.warning).toBeNull();
  });

  it('undoes a move that deleted its emptied container in one step', () => {
    const current = renderOps();
    actSync(() => current().ops.reorderBlocks([3], 0));
    expect(shape(current().state.blocks)).toBe('3 1');
    actSync(() => current().ops.undo());
    expect(shape(current().state.blocks)).toBe('1 2(3)');
    expect(current().state.canRedo).toBe(true);
  });

  it.each<[string, () => unknown]>([
    ['useBlockOps', useBlockOps],
    ['useBlocks', useBlocks],
  ])('%s fails outside its provider with a message naming both', (name, accessor) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(accessor, undefined, (children) => <WarningProvider>{children}</WarningProvider>)).toThrow(
      `${name} must be used within a BlockOpsProvider`,
    );
  });
});

describe('text pending in a field', () => {
  function renderWithEdits() {
    const current = renderOps();
    // A field of block 3 holds typed text that is not in the store yet.
    const write = vi.fn(() => {
      withdraw();
      current().ops.updateBlock(3, { content: '<p>typed</p>' });
    });
    const withdraw = current().edits.add(write);
    return { current, write };
  }

  it.each<[string, (ops: BlockOps) => unknown, string]>([
    ['reading the list', (ops) => ops.getBlocks(), '1 2(3)'],
    ['adding a block', (ops) => ops.addBlock('divider'), '1 2(3) new'],
    ['moving a block', (ops) => ops.reorderBlocks([1], 2), '2(3) 1'],
    ['changing a block', (ops) => ops.updateBlock(1, { title: 'x' }), '1 2(3)'],
    ['deleting a block', (ops) => ops.deleteBlock(1), '2(3)'],
  ])('is written into the store before %s', (_name, operation, shapeAfter) => {
    const { current, write } = renderWithEdits();
    actSync(() => operation(current().ops));
    expect(write).toHaveBeenCalledTimes(1);
    expect(current().edits.isPending()).toBe(false);
    const added = Object.fromEntries(current().state.blocks.filter((b) => b.id > 3).map((b) => [b.id, 'new']));
    expect(shape(current().state.blocks, added)).toBe(shapeAfter);
    const nested = current().state.blocks.find((b) => b.id === 2)!.children![0];
    expect(nested.content).toBe('<p>typed</p>');
  });

  it('is written before an undo, which then takes back the typed text first', () => {
    const { current, write } = renderWithEdits();
    actSync(() => current().ops.undo());
    expect(write).toHaveBeenCalledTimes(1);
    expect(current().state.blocks[1].children![0].content).toBe(para(3).content);
    actSync(() => current().ops.redo());
    expect(current().state.blocks[1].children![0].content).toBe('<p>typed</p>');
  });
});
