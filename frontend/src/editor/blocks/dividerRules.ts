// Divider styles and the export settings of a page break.

import type { Block, PageBreak } from '../model/types';

export const DIVIDER_STYLES = ['thin', 'dotted', 'page-breaker'] as const;
export type DividerStyleName = (typeof DIVIDER_STYLES)[number];

export const DIVIDER_STYLE_LABELS: Record<DividerStyleName, string> = {
  thin: 'Thin',
  dotted: 'Dotted',
  'page-breaker': 'Page Break',
};

export const DEFAULT_PAGE_BREAK: PageBreak = Object.freeze({ html: 'page', pdf: true, pptx: true });

export function dividerStyleOf(block: Block): string {
  return typeof block.dividerStyle === 'string' && block.dividerStyle !== '' ? block.dividerStyle : 'thin';
}

/** The update for choosing a style: a page break keeps or gets its export object, other styles drop it. */
export function dividerStyleUpdate(block: Block, style: DividerStyleName): { dividerStyle: string; pageBreak: PageBreak | undefined } {
  const existing = block.pageBreak && typeof block.pageBreak === 'object' ? block.pageBreak : undefined;
  return { dividerStyle: style, pageBreak: style === 'page-breaker' ? (existing ?? { ...DEFAULT_PAGE_BREAK }) : undefined };
}

/** How a page break is exported to HTML; a missing value counts as "page". */
export function pageBreakHtml(pageBreak: PageBreak | undefined): 'page' | 'container' | 'none' {
  return pageBreak?.html ?? 'page';
}

/** Whether a page break ends a PDF page; a missing value counts as true. */
export function pageBreakPdf(pageBreak: PageBreak | undefined): boolean {
  return pageBreak?.pdf ?? true;
}

/** The whole object with one key replaced. */
export function withPageBreakKey<K extends keyof PageBreak>(pageBreak: PageBreak | undefined, key: K, value: PageBreak[K]): PageBreak {
  return { ...(pageBreak ?? DEFAULT_PAGE_BREAK), [key]: value };
}
