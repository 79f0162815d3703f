// The block store: the current list with its undo and redo history. Changes
// that follow each other within the merge window form one undo step; the
// window slides with every merged change.

import { deepFreeze } from './freeze';
import { sameContent } from './sameContent';
import type { BlockList } from './types';

export const HISTORY_LIMIT = 100;
export const HISTORY_MERGE_MS = 300;

export interface SetBlocksOptions {
  separateUndoStep?: boolean;
}

export type BlocksUpdate = BlockList | ((previous: BlockList) => BlockList);

export interface BlockStoreSnapshot {
  readonly blocks: BlockList;
  readonly canUndo: boolean;
  readonly canRedo: boolean;
}

/**
 * Snapshots are references to earlier lists: blocks are frozen and every
 * change builds new records along the changed path, so an earlier list never
 * changes after it was recorded.
 */
export class BlockStore {
  private undoStack: BlockList[] = [];
  private redoStack: BlockList[] = [];
  private lastChangeAt = 0;
  private current: BlockStoreSnapshot;
  private readonly listeners = new Set<() => void>();

  constructor(
    initial: BlockList = [],
    private readonly now: () => number = Date.now,
  ) {
    this.current = { blocks: deepFreeze(initial), canUndo: false, canRedo: false };
  }

  get blocks(): BlockList {
    return this.current.blocks;
  }

  /** The current list and the history flags as one record that changes with every state change. */
  getSnapshot = (): BlockStoreSnapshot => this.current;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  setBlocks = (next: BlocksUpdate, options: SetBlocksOptions = {}): void => {
    const previous = this.blocks;
    const candidate = deepFreeze(typeof next === 'function' ? next(previous) : next);
    if (sameContent(previous, candidate)) {
      this.publish(candidate);
      return;
    }
    const now = this.now();
    if (options.separateUndoStep || now - this.lastChangeAt > HISTORY_MERGE_MS) {
      this.undoStack.push(previous);
      if (this.undoStack.length > HISTORY_LIMIT) this.undoStack.shift();
    }
    this.redoStack = [];
    this.lastChangeAt = now;
    this.publish(candidate);
  };

  undo = (): void => {
    const entry = this.undoStack.pop();
    if (entry === undefined) return;
    this.redoStack.push(this.blocks);
    this.publish(entry);
  };

  redo = (): void => {
    const entry = this.redoStack.pop();
    if (entry === undefined) return;
    this.undoStack.push(this.blocks);
    this.publish(entry);
  };

  /**
   * Takes a loaded list with an empty history. The list itself is kept and
   * frozen in place, not copied: a long note's images would otherwise be held
   * twice while the copy is made, and the caller (which has just read the list)
   * has no use for objects of its own.
   */
  resetBlocks = (list: BlockList): void => {
    this.undoStack = [];
    this.redoStack = [];
    this.lastChangeAt = 0;
    this.publish(deepFreeze(list));
  };

  private publish(blocks: BlockList): void {
    this.current = { blocks, canUndo: this.undoStack.length > 0, canRedo: this.redoStack.length > 0 };
    for (const listener of [...this.listeners]) listener();
  }
}
