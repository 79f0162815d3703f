// The block clipboard: one list of copied blocks for the whole run of the
// interface, shared by every editor page and surviving the page that filled
// it. It never touches the system clipboard.
//
// Blocks in the store are immutable records (every change builds new ones),
// so holding the records themselves is as good as a deep copy: nothing can
// change them afterwards, and a paste gives the copies fresh ids.

import type { BlockOps } from '../context/BlockOpsContext';
import { topMostIds } from '../model/tree';
import type { Block, BlockId } from '../model/types';
import { blocksInDocumentOrder } from './rules';
import { pasteTarget, type SelectionStore } from './SelectionStore';

let clipboard: readonly Block[] = [];

export function clipboardBlocks(): readonly Block[] {
  return clipboard;
}

/** Empties the clipboard (between tests; the app never needs to). */
export function resetBlockClipboard(): void {
  clipboard = [];
}

type Ops = Pick<BlockOps, 'getBlocks' | 'deleteBlocks' | 'pasteBlocks'>;

/** The clipboard actions of one editor page, over its block store and selection. */
export function blockClipboardActions(ops: Ops, selection: SelectionStore) {
  const selectedTopMost = (): BlockId[] => topMostIds(ops.getBlocks(), selection.getSelectedIds());

  const copySelectedBlocks = (): boolean => {
    const ids = selectedTopMost();
    if (ids.length === 0) return false;
    const copied = blocksInDocumentOrder(ops.getBlocks(), ids);
    if (copied.length === 0) return false;
    clipboard = copied;
    return true;
  };

  const deleteSelectedBlocks = (): void => {
    const ids = selectedTopMost();
    if (ids.length === 0) return;
    if (ops.deleteBlocks(ids)) selection.clear();
  };

  return {
    copySelectedBlocks,
    cutSelectedBlocks: (): void => {
      if (copySelectedBlocks()) deleteSelectedBlocks();
    },
    deleteSelectedBlocks,
    handlePaste: (): void => {
      if (clipboard.length === 0) return;
      const target = pasteTarget(ops.getBlocks(), selection.getSelectedIds());
      const result = ops.pasteBlocks(clipboard, target.insertAt, target.targetParentId);
      if (result?.insertedIds) selection.setSelectedBlockIds(result.insertedIds);
    },
  };
}
