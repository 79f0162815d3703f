// The six block operations. Each is a pure function of the current list: it
// never changes the list or any block in it, and answers a result record
// that the block store applies.

import { nextBlockId } from './ids';
import { createBlock } from './newBlock';
import { canNestInside } from './nesting';
import { blocksOnPath, childrenOf, findBlock, findPath, insertAt, replaceBlock, replaceList } from './tree';
import {
  isContainerType,
  type AppliedResult,
  type Block,
  type BlockId,
  type BlockList,
  type BlockUpdates,
  type InsertPosition,
  type OperationResult,
  type RefusedResult,
} from './types';

export const BLOCK_WARNINGS = {
  cannotAdd: 'Cannot add this block inside another block.',
  invalidParent: 'Invalid parent id.',
  noChildren: 'This block cannot have children.',
  invalidBlock: 'Invalid block id.',
  invalidPasteTarget: 'Invalid parent id or parent has no children.',
  invalidSource: 'Invalid source parent.',
  cannotMove: 'Cannot move this block inside another block.',
  invalidTarget: 'Invalid target parent.',
  cannotPaste: 'Cannot paste this block inside another block.',
} as const;

const refused = (warning?: string): RefusedResult => (warning ? { applied: false, warning } : { applied: false });

const applied = (nextBlocks: BlockList, extra: Partial<AppliedResult> = {}): AppliedResult => ({
  applied: true,
  nextBlocks,
  separateUndoStep: true,
  ...extra,
});

/** The list a block's children form, addressed by the block's path; the top level for null. */
interface ListTarget {
  path: number[];
  list: BlockList;
}

function targetList(blocks: BlockList, parentId: BlockId | null): ListTarget | 'missing' | 'childless' {
  if (parentId === null) return { path: [], list: blocks };
  const path = findPath(blocks, parentId);
  if (!path) return 'missing';
  const children = childrenOf(blocksOnPath(blocks, path)[path.length - 1]);
  return children ? { path, list: children } : 'childless';
}

export function addBlock(
  blocks: BlockList,
  type: string,
  insertIndex: number | null = null,
  targetParentId: BlockId | null = null,
  insertPosition: InsertPosition = 'bottom',
): OperationResult {
  if (targetParentId !== null) {
    const parent = findBlock(blocks, targetParentId);
    if (parent && !canNestInside(type, parent.type)) return refused(BLOCK_WARNINGS.cannotAdd);
  }
  const block = createBlock(type);
  const target = targetList(blocks, targetParentId);
  if (target === 'missing') return refused(BLOCK_WARNINGS.invalidParent);
  if (target === 'childless') return refused(BLOCK_WARNINGS.noChildren);
  const index =
    insertIndex === null ? target.list.length : insertPosition === 'top' ? insertIndex : insertIndex + 1;
  const nextBlocks = replaceList(blocks, target.path, (list) => insertAt(list, index, [block]));
  return applied(nextBlocks, { newBlockId: block.id });
}

/**
 * Removes the block at `path`, and with it every container ancestor that it
 * leaves without children.
 */
function removeWithEmptiedAncestors(blocks: BlockList, path: readonly number[]): BlockList {
  const chain = blocksOnPath(blocks, path);
  let depth = path.length - 1;
  while (depth > 0 && isContainerType(chain[depth - 1].type) && childrenOf(chain[depth - 1])!.length === 1) depth--;
  const index = path[depth];
  return replaceList(blocks, path.slice(0, depth), (list) => [...list.slice(0, index), ...list.slice(index + 1)]);
}

export function deleteBlock(blocks: BlockList, id: BlockId): OperationResult {
  const path = findPath(blocks, id);
  return applied(path ? removeWithEmptiedAncestors(blocks, path) : blocks.slice());
}

/**
 * Drops the given ids from the list and below, and then every container that
 * this emptied, upward. Containers that were empty before are left alone.
 * `touched` tells the caller that something was taken out of this list.
 */
function pruneIds(list: BlockList, ids: ReadonlySet<BlockId>): { list: BlockList; touched: boolean } {
  let touched = false;
  let changed = false;
  const next: Block[] = [];
  for (const block of list) {
    if (ids.has(block.id)) {
      touched = changed = true;
      continue;
    }
    const children = childrenOf(block);
    if (children) {
      const pruned = pruneIds(children, ids);
      if (pruned.touched && pruned.list.length === 0 && isContainerType(block.type)) {
        touched = changed = true;
        continue;
      }
      if (pruned.list !== children) {
        changed = true;
        next.push({ ...block, children: pruned.list });
        continue;
      }
    }
    next.push(block);
  }
  return { list: changed ? next : list, touched };
}

export function deleteBlocks(blocks: BlockList, ids: readonly BlockId[]): OperationResult {
  if (ids.length === 0) return refused();
  const { list } = pruneIds(blocks, new Set(ids));
  return applied(list === blocks ? blocks.slice() : list);
}

export function updateBlock(blocks: BlockList, id: BlockId, updates: BlockUpdates): OperationResult {
  const path = findPath(blocks, id);
  if (!path) return refused(BLOCK_WARNINGS.invalidBlock);
  return applied(
    replaceBlock(blocks, path, (block) => ({ ...block, ...updates })),
    { separateUndoStep: false },
  );
}

export function reorderBlocks(
  blocks: BlockList,
  blockIds: readonly BlockId[],
  insertIndex = 0,
  targetParentId: BlockId | null = null,
): OperationResult {
  if (blockIds.length === 0) return refused();

  // The source is the list that holds the first id; ids elsewhere are ignored.
  const firstPath = findPath(blocks, blockIds[0]);
  const sourcePath = firstPath ? firstPath.slice(0, -1) : [];
  const sourceParent = sourcePath.length ? blocksOnPath(blocks, sourcePath)[sourcePath.length - 1] : null;
  const sourceList = sourceParent ? childrenOf(sourceParent) : blocks;
  if (!sourceList) return refused(BLOCK_WARNINGS.invalidSource);
  const wanted = new Set(blockIds);
  const moved = sourceList.filter((block) => wanted.has(block.id));
  if (moved.length === 0) return refused();

  if (targetParentId !== null) {
    const targetPath = findPath(blocks, targetParentId);
    if (targetPath) {
      const chain = blocksOnPath(blocks, targetPath);
      const target = chain[chain.length - 1];
      if (moved.some((block) => !canNestInside(block.type, target.type))) return refused(BLOCK_WARNINGS.cannotMove);
      // A block cannot go into itself or into one of its own descendants.
      const movedSet = new Set(moved);
      if (chain.some((block) => movedSet.has(block))) return refused();
    }
  }
  if (typeof targetList(blocks, targetParentId) === 'string') return refused(BLOCK_WARNINGS.invalidTarget);

  const sameList = targetParentId === null ? sourceParent === null : sourceParent?.id === targetParentId;
  const movedBefore = sameList
    ? sourceList.filter((block, index) => index < insertIndex && wanted.has(block.id)).length
    : 0;

  let next = replaceList(blocks, sourcePath, (list) => list.filter((block) => !wanted.has(block.id)));
  // The target's place may have shifted when blocks before it moved away.
  const target = targetList(next, targetParentId) as ListTarget;
  next = replaceList(next, target.path, (list) => insertAt(list, insertIndex - movedBefore, moved));

  if (sourceParent && isContainerType(sourceParent.type) && childrenOf(findBlock(next, sourceParent.id)!)!.length === 0) {
    return deleteBlock(next, sourceParent.id);
  }
  return applied(next);
}

/** A deep copy of a pasted block with fresh ids for it and its descendants, parents first. */
function copyWithFreshIds(block: Block): Block {
  const children = childrenOf(block);
  // Children are copied one by one below; cloning them here too would be wasted work.
  const copy = structuredClone(children ? { ...block, children: [] } : block) as { -readonly [K in keyof Block]: Block[K] };
  copy.id = nextBlockId();
  if (children) copy.children = children.map(copyWithFreshIds);
  return copy;
}

export function pasteBlocks(
  blocks: BlockList,
  blocksToPaste: BlockList,
  insertIndex: number | null = null,
  targetParentId: BlockId | null = null,
): OperationResult {
  if (blocksToPaste.length === 0) return refused();
  if (targetParentId !== null) {
    const parent = findBlock(blocks, targetParentId);
    if (parent && blocksToPaste.some((block) => !canNestInside(block.type, parent.type))) {
      return refused(BLOCK_WARNINGS.cannotPaste);
    }
  }
  const copies = blocksToPaste.map(copyWithFreshIds);
  const target = targetList(blocks, targetParentId);
  if (typeof target === 'string') return refused(BLOCK_WARNINGS.invalidPasteTarget);
  const index = insertIndex === null ? target.list.length : insertIndex;
  const nextBlocks = replaceList(blocks, target.path, (list) => insertAt(list, index, copies));
  return applied(nextBlocks, { insertedIds: copies.map((block) => block.id) });
}
