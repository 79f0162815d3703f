// Splitting a note's top-level blocks into the page's note containers at
// page-break dividers.

import type { Block, BlockList } from '../editor/model/types';

export type ExportTarget = 'html' | 'pdf';
export type BreakKind = 'none' | 'page' | 'container';

export interface Section {
  readonly breakKind: BreakKind;
  readonly blocks: Block[];
}

export function isPageBreaker(block: Block): boolean {
  return block.type === 'divider' && block.dividerStyle === 'page-breaker';
}

/** What a page-break divider does in one target; anything unrecognised does nothing. */
export function breakKindFor(block: Block, target: ExportTarget): BreakKind {
  const pageBreak: unknown = block.pageBreak;
  if (pageBreak === null || typeof pageBreak !== 'object') return 'none';
  const entry = (pageBreak as Record<string, unknown>)[target];
  if (entry === true || entry === 'page') return 'page';
  if (entry === 'container') return 'container';
  return 'none';
}

/** Page-break dividers are never drawn: one that breaks starts a section, unless it is last. */
export function splitSections(blocks: BlockList, target: ExportTarget): Section[] {
  const sections: Section[] = [{ breakKind: 'none', blocks: [] }];
  blocks.forEach((block, index) => {
    if (!isPageBreaker(block)) {
      sections[sections.length - 1].blocks.push(block);
      return;
    }
    const kind = breakKindFor(block, target);
    if (kind !== 'none' && index < blocks.length - 1) sections.push({ breakKind: kind, blocks: [] });
  });
  return sections;
}
