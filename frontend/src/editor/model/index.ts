// The editor's document model: block records, tree queries, the nesting
// rule, the six pure block operations and the block store with its history.
// Plain data and functions: nothing here knows React or the page.

export * from './types';
export { nextBlockId } from './ids';
export { createBlock, createParagraph } from './newBlock';
export { canNestInside } from './nesting';
export {
  childrenOf,
  findBlock,
  findParent,
  findPath,
  descendantIds,
  topMostIds,
  selectionClosure,
} from './tree';
export { addBlock, deleteBlock, deleteBlocks, updateBlock, reorderBlocks, pasteBlocks, BLOCK_WARNINGS } from './operations';
export { sameContent } from './sameContent';
export {
  BlockStore,
  HISTORY_LIMIT,
  HISTORY_MERGE_MS,
  type BlockStoreSnapshot,
  type BlocksUpdate,
  type SetBlocksOptions,
} from './history';
