// One block store per editor page and the six block operations bound to it.
// Each operation computes its result from the latest list, applies it to the
// store and answers the result; a refused operation shows its warning.

import { createContext, useContext, useMemo, useState, useSyncExternalStore, type ReactNode } from 'react';
import { useWarning } from './WarningChannel';
import { BlockStore, type BlockStoreSnapshot, type BlocksUpdate, type SetBlocksOptions } from '../model/history';
import * as ops from '../model/operations';
import { scrollBlockIntoView } from './scrollBlockIntoView';
import type { AppliedResult, BlockId, BlockList, BlockUpdates, InsertPosition, OperationResult } from '../model/types';

export interface BlockOps {
  /** The latest list, read at call time (not a render value). */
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
}

const BlockOpsContext = createContext<BlockOpsContextValue | null>(null);

export function BlockOpsProvider({ children, store: givenStore }: { children: ReactNode; store?: BlockStore }) {
  const [ownStore] = useState(() => new BlockStore());
  const store = givenStore ?? ownStore;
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
    const blocks = () => store.blocks;
    return {
      store,
      ops: {
        getBlocks: blocks,
        setBlocks: store.setBlocks,
        undo: store.undo,
        redo: store.redo,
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
  }, [store, showWarning]);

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

/** The current list with `canUndo` and `canRedo`; the caller renders again whenever they change. */
export function useBlocks(): BlockStoreSnapshot {
  const { store } = useBlockOpsContext('useBlocks');
  return useSyncExternalStore(store.subscribe, store.getSnapshot);
}
