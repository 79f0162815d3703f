// The selected blocks of one editor page, held outside React so that a block
// re-renders only when its own selected state changes.

import { findPath, topMostIds } from '../model/tree';
import type { BlockId, BlockList } from '../model/types';

type Listener = () => void;

export class SelectionStore {
  private ids: readonly BlockId[] = [];
  private idSet: ReadonlySet<BlockId> = new Set();
  private readonly listeners = new Set<Listener>();

  subscribe = (listener: Listener) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  getSelectedIds = (): readonly BlockId[] => this.ids;

  isSelected = (id: BlockId): boolean => this.idSet.has(id);

  private set(next: readonly BlockId[]) {
    if (next.length === this.ids.length && next.every((id, i) => id === this.ids[i])) return;
    this.ids = next;
    this.idSet = new Set(next);
    for (const listener of [...this.listeners]) listener();
  }

  /** Additive toggles the block; otherwise it becomes the only selected one. Kept unique and top-most. */
  selectBlock(blocks: BlockList, id: BlockId, additive: boolean) {
    const next = additive ? (this.ids.includes(id) ? this.ids.filter((x) => x !== id) : [...this.ids, id]) : [id];
    this.set(topMostIds(blocks, [...new Set(next)]));
  }

  /** The blocks a rubber band hit, kept unique and top-most. */
  updateSelectionFromHits(blocks: BlockList, ids: readonly BlockId[]) {
    this.set(topMostIds(blocks, [...new Set(ids)]));
  }

  setSelectedBlockIds(ids: readonly BlockId[]) {
    this.set([...ids]);
  }

  clear() {
    this.set([]);
  }
}

export interface PasteTarget {
  targetParentId: BlockId | null;
  insertAt: number | null;
}

/** Where a paste or a palette click inserts: after the last selected block in document order. */
export function pasteTarget(blocks: BlockList, selectedIds: readonly BlockId[]): PasteTarget {
  const chosen = new Set(topMostIds(blocks, selectedIds));
  let target: PasteTarget = { targetParentId: null, insertAt: null };
  const walk = (list: BlockList, parentId: BlockId | null) => {
    list.forEach((block, index) => {
      if (chosen.has(block.id)) target = { targetParentId: parentId, insertAt: index + 1 };
      if (Array.isArray(block.children)) walk(block.children, block.id);
    });
  };
  if (chosen.size > 0 && selectedIds.some((id) => findPath(blocks, id))) walk(blocks, null);
  return target;
}
