// The block record as the editor holds it. Blocks are immutable once they
// enter the block store: every change builds new records along the path from
// the root to the changed block and shares everything else, so history
// snapshots are plain references to earlier lists.

/** A block's id, unique within its note. */
export type BlockId = number;

export const BLOCK_TYPES = [
  'paragraph',
  'definition',
  'theorem',
  'example',
  'hint',
  'figure',
  'divider',
  'geogebra',
  'multiple-choice',
  'collapsible',
] as const;

export type BlockType = (typeof BLOCK_TYPES)[number];

export const CONTAINER_TYPES: readonly string[] = ['definition', 'theorem', 'example', 'hint', 'collapsible'];

export type Heading = 'paragraph' | 'h1' | 'h2' | 'h3' | 'h4' | 'h5' | 'h6';

export type DividerStyle = 'thin' | 'dotted' | 'page-breaker';

export interface PageBreak {
  readonly html?: 'page' | 'container' | 'none';
  readonly pdf?: boolean;
  readonly pptx?: boolean;
}

export interface Choice {
  readonly id: string;
  readonly text: string;
  readonly isCorrect: boolean;
  readonly feedback: string;
}

/**
 * One block. Blocks the editor creates carry every common key; blocks loaded
 * from a file are taken as they are, so only `id` and `type` are certain.
 * Unknown keys are carried unchanged.
 */
export interface Block {
  readonly id: BlockId;
  readonly type: string;
  readonly title?: string;
  readonly content?: string;
  readonly heading?: string;
  readonly children?: BlockList | null;
  readonly imageScale?: number;
  readonly dividerStyle?: string;
  readonly pageBreak?: PageBreak;
  readonly choices?: readonly Choice[];
  readonly [key: string]: unknown;
}

export type BlockList = readonly Block[];

/** Keys set over a block by `updateBlock` (a shallow merge). */
export type BlockUpdates = { readonly [key: string]: unknown } & Partial<Omit<Block, 'id'>>;

export type InsertPosition = 'top' | 'bottom';

/** What a block operation answers; a refused one has `applied` false and maybe a warning. */
export type OperationResult = AppliedResult | RefusedResult;

export interface AppliedResult {
  readonly applied: true;
  readonly nextBlocks: BlockList;
  readonly separateUndoStep: boolean;
  readonly newBlockId?: BlockId;
  readonly insertedIds?: readonly BlockId[];
}

export interface RefusedResult {
  readonly applied: false;
  readonly warning?: string;
}

export function isContainerType(type: string): boolean {
  return CONTAINER_TYPES.includes(type);
}
