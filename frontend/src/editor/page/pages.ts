// The canvas shows the note as page cards: the top-level blocks are split
// after every page-break divider that is not the last block.

import type { Block, BlockList } from '../model/types';

export function isPageBreak(block: Block): boolean {
  return block.type === 'divider' && block.dividerStyle === 'page-breaker';
}

export function splitPages(blocks: BlockList): BlockList[] {
  const pages: Block[][] = [[]];
  blocks.forEach((block, index) => {
    pages[pages.length - 1].push(block);
    if (isPageBreak(block) && index < blocks.length - 1) pages.push([]);
  });
  return pages;
}
