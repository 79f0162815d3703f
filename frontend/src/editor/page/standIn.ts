// The size of a block before it is drawn: its stand-in takes about the
// height the block will have, so the scroll bar and the page cards stay
// where they will be once it is drawn.

import { isImageSource } from '../blocks/figureRules';
import type { Block, BlockList } from '../model/types';

const LINE_PX = 26;
const CHARS_PER_LINE = 90;
/** Padding, border and margin of one block frame. */
const FRAME_PX = 34;
const FIXED_HEIGHT_PX: Record<string, number> = { divider: 40, figure: 320, geogebra: 520 };
const CHOICE_PX = 44;

function textLines(html: unknown): number {
  if (typeof html !== 'string' || html === '') return 0;
  if (isImageSource(html)) return 0;
  const length = (html as string).replace(/<[^>]*>/g, '').length;
  return Math.max(1, Math.ceil(length / CHARS_PER_LINE));
}

/** The height a block is expected to take once drawn, in CSS pixels. */
export function estimateBlockHeight(block: Block): number {
  let height = FRAME_PX + (FIXED_HEIGHT_PX[block.type] ?? 0);
  height += (textLines(block.title) + (block.type === 'figure' ? 0 : textLines(block.content))) * LINE_PX;
  if (Array.isArray(block.choices)) height += block.choices.length * CHOICE_PX;
  if (Array.isArray(block.children)) for (const child of block.children) height += estimateBlockHeight(child);
  return height;
}

/** How many leading blocks fill `heightPx` by their expected heights (at least one). */
export function leadingBlockCount(blocks: BlockList, heightPx: number): number {
  let filled = 0;
  for (let i = 0; i < blocks.length; i++) {
    filled += estimateBlockHeight(blocks[i]);
    if (filled >= heightPx) return i + 1;
  }
  return blocks.length;
}

/** The top-level block holding the block `id` (itself when it is top-level). */
export function topLevelBlockOf(blocks: BlockList, id: number): Block | null {
  const holds = (block: Block): boolean => block.id === id || (Array.isArray(block.children) && block.children.some(holds));
  return blocks.find(holds) ?? null;
}
