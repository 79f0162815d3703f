// One block store per editor page and the six block operations bound to it.
// Each operation computes its result from the latest list, applies it to the
// store and answers the result; a refused operation shows its warning. Text
// still pending in a field is written into the store before anything reads
// the list or changes it.

import { createContext, useContext, useMemo, useState, useSyncExternalStore, type ReactNode } from 'react';
import { useWarning } from './WarningChannel';
import { BlockStore, type BlockStoreSnapshot, type BlocksUpdate, type SetBlocksOptions } from '../model/history';
import * as ops from '../model/operations';
import { PendingEdits } from './pendingEdits';
import { scrollBlockIntoView } from './scrollBlockIntoView';
import type { AppliedResult, BlockId, BlockList, BlockUpdates, InsertPosition, OperationResult } from '../model/types';

export interface BlockOps {
  /** The latest list with every pending field edit written, read at call time (not a render value). */
  getBlocks: () => BlockList;
  setBlocks: (next: BlocksUpdate, options?: SetBlocksOptions) => void;
  undo: () => void;
  redo: () => void;
  resetBlocks: (list: BlockList) => void;
  addBlock: (
    type: string,
    insertAt?: number | null,
    targetParentId?: BlockId | null,
    insertPosition?: InsertPosition,
  ) => AppliedResult | null;
  deleteBlock: (id: BlockId) => AppliedResult | null;
  deleteBlocks: (ids: readonly BlockId[]) => AppliedResult | null;
  updateBlock: (id: BlockId, updates: BlockUpdates) => AppliedResult | null;
  reorderBlocks: (blockIds: readonly BlockId[], insertAt?: number, targetParentId?: BlockId | null) => AppliedResult | null;
  pasteBlocks: (blocksToPaste: BlockList, insertAt?: number | null, targetParentId?: BlockId | null) => AppliedResult | null;
}

interface BlockOpsContextValue {
  store: BlockStore;
  ops: BlockOps;
  pendingEdits: PendingEdits;
}

const BlockOpsContext = createContext<BlockOpsContextValue | null>(null);

export function BlockOpsProvider({ children, store: givenStore }: { children: ReactNode; store?: BlockStore }) {
  const [ownStore] = useState(() => new BlockStore());
  const store = givenStore ?? ownStore;
  const [pendingEdits] = useState(() => new PendingEdits());
  const { showWarning } = useWarning();

  const value = useMemo<BlockOpsContextValue>(() => {
    const apply = (result: OperationResult): AppliedResult | null => {
      if (result.applied) {
        store.setBlocks(result.nextBlocks, { separateUndoStep: result.separateUndoStep });
        return result;
      }
      if (result.warning) showWarning(result.warning, 'error');
      return null;
    };
    const scrollToBlock = (result: AppliedResult | null, id: BlockId | undefined) => {
      if (result && id !== undefined) scrollBlockIntoView(id);
      return result;
    };
    const blocks = () => {
      pendingEdits.flush();
      return store.blocks;
    };
    return {
      store,
      pendingEdits,
      ops: {
        getBlocks: blocks,
        setBlocks: (next, options) => {
          pendingEdits.flush();
          store.setBlocks(next, options);
        },
        undo: () => {
          pendingEdits.flush();
          store.undo();
        },
        redo: () => {
          pendingEdits.flush();
          store.redo();
        },
        resetBlocks: store.resetBlocks,
        addBlock: (type, insertAt = null, targetParentId = null, insertPosition = 'bottom') => {
          const result = apply(ops.addBlock(blocks(), type, insertAt, targetParentId, insertPosition));
          return scrollToBlock(result, result?.newBlockId);
        },
        deleteBlock: (id) => apply(ops.deleteBlock(blocks(), id)),
        deleteBlocks: (ids) => apply(ops.deleteBlocks(blocks(), ids)),
        updateBlock: (id, updates) => apply(ops.updateBlock(blocks(), id, updates)),
        reorderBlocks: (blockIds, insertAt = 0, targetParentId = null) =>
          apply(ops.reorderBlocks(blocks(), blockIds, insertAt, targetParentId)),
        pasteBlocks: (blocksToPaste, insertAt = null, targetParentId = null) => {
          const result = apply(ops.pasteBlocks(blocks(), blocksToPaste, insertAt, targetParentId));
          return scrollToBlock(result, result?.insertedIds?.[0]);
        },
      },
    };
  }, [store, pendingEdits, showWarning]);

  return <BlockOpsContext.Provider value={value}>{children}</BlockOpsContext.Provider>;
}

function useBlockOpsContext(accessor: string): BlockOpsContextValue {
  const value = useContext(BlockOpsContext);
  if (!value) throw new Error(`${accessor} must be used within a BlockOpsProvider`);
  return value;
}

/** The block operations and history actions; the record keeps its identity while the list changes. */
export function useBlockOps(): BlockOps {
  return useBlockOpsContext('useBlockOps').ops;
}

/** The page's field text not yet in the store; null outside an editor page (a field then keeps its text to itself until it pauses or closes). */
export function usePendingEdits(): PendingEdits | null {
  return useContext(BlockOpsContext)?.pendingEdits ?? null;
}

/** The current list with `canUndo` and `canRedo`; the caller renders again whenever they change. */
export function useBlocks(): BlockStoreSnapshot {
  const { store } = useBlockOpsContext('useBlocks');
  return useSyncExternalStore(store.subscribe, store.getSnapshot);
}
