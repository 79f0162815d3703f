// The editor page's shared state: the active field, the warning channel and
// the block operations bound to the page's block store.

export * from './EditorContext';
export * from './WarningChannel';
export { BlockOpsProvider, useBlockOps, useBlocks, type BlockOps } from './BlockOpsContext';
export { scrollBlockIntoView, type ScrollOptions } from './scrollBlockIntoView';
