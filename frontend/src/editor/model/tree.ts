// Queries over the block tree (depth-first, parents before children, in list
// order) and the path-copying rebuild that every change goes through.

import type { Block, BlockId, BlockList } from './types';

/** The children of a block when it has a children array (loaded blocks may lack one). */
export function childrenOf(block: Block): BlockList | null {
  return Array.isArray(block.children) ? block.children : null;
}

/** Indices from the top level down to the first block with this id, or null. */
export function findPath(blocks: BlockList, id: BlockId): number[] | null {
  for (let i = 0; i < blocks.length; i++) {
    const block = blocks[i];
    if (block.id === id) return [i];
    const children = childrenOf(block);
    if (children) {
      const below = findPath(children, id);
      if (below) return [i, ...below];
    }
  }
  return null;
}

/** The blocks along a path, top-level block first. */
export function blocksOnPath(blocks: BlockList, path: readonly number[]): Block[] {
  const chain: Block[] = [];
  let list: BlockList = blocks;
  for (const index of path) {
    const block = list[index];
    chain.push(block);
    list = childrenOf(block) ?? [];
  }
  return chain;
}

export function findBlock(blocks: BlockList, id: BlockId): Block | null {
  const path = findPath(blocks, id);
  return path ? blocksOnPath(blocks, path)[path.length - 1] : null;
}

/** The container holding the block, or null for a top-level or unknown id. */
export function findParent(blocks: BlockList, id: BlockId): Block | null {
  const path = findPath(blocks, id);
  if (!path || path.length < 2) return null;
  return blocksOnPath(blocks, path)[path.length - 2];
}

/** Every id below the block, depth-first. */
export function descendantIds(blocks: BlockList, id: BlockId): BlockId[] {
  const block = findBlock(blocks, id);
  const ids: BlockId[] = [];
  const walk = (list: BlockList) => {
    for (const child of list) {
      ids.push(child.id);
      const children = childrenOf(child);
      if (children) walk(children);
    }
  };
  const children = block && childrenOf(block);
  if (children) walk(children);
  return ids;
}

/** Keeps the order of `ids` and drops every id that has an ancestor in the list. */
export function topMostIds(blocks: BlockList, ids: readonly BlockId[]): BlockId[] {
  const chosen = new Set(ids);
  return ids.filter((id) => {
    const path = findPath(blocks, id);
    if (!path) return true;
    return !blocksOnPath(blocks, path)
      .slice(0, -1)
      .some((ancestor) => chosen.has(ancestor.id));
  });
}

/** The ids of the list plus all their descendants. */
export function selectionClosure(blocks: BlockList, ids: readonly BlockId[]): Set<BlockId> {
  const closure = new Set<BlockId>();
  for (const id of ids) {
    closure.add(id);
    for (const below of descendantIds(blocks, id)) closure.add(below);
  }
  return closure;
}

/**
 * Rebuilds the tree with `change` applied to the list at `listPath` (the
 * top level for an empty path, else the children of the block at that path).
 * Only the blocks on the path are copied; everything else is shared.
 */
export function replaceList(
  blocks: BlockList,
  listPath: readonly number[],
  change: (list: BlockList) => BlockList,
): BlockList {
  if (listPath.length === 0) return change(blocks);
  const [index, ...rest] = listPath;
  const block = blocks[index];
  const next = blocks.slice();
  next[index] = { ...block, children: replaceList(childrenOf(block) ?? [], rest, change) };
  return next;
}

/** Rebuilds the tree with the block at `path` replaced. */
export function replaceBlock(blocks: BlockList, path: readonly number[], change: (block: Block) => Block): BlockList {
  const index = path[path.length - 1];
  return replaceList(blocks, path.slice(0, -1), (list) => {
    const next = list.slice();
    next[index] = change(list[index]);
    return next;
  });
}

export function insertAt(list: BlockList, index: number, items: BlockList): BlockList {
  const at = Math.min(Math.max(0, index), list.length);
  return [...list.slice(0, at), ...items, ...list.slice(at)];
}
