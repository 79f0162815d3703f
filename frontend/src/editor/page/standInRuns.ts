// How a page card holds its top-level blocks: drawn blocks are children of
// the card, and the stand-ins of consecutive blocks not drawn are held
// together in one box. Whenever anything in a card changes (a keystroke in
// one of its fields), the engine lays out the card's children one by one; a
// long note's hundreds of stand-ins side by side made that cost grow with
// the note, while a box whose content did not change costs as one child.

import type { Block, BlockId, BlockList } from '../model/types';

/** The box that holds a run of consecutive stand-ins. */
export const STAND_IN_RUN_CLASS = 'block-standin-run';

/** Every top-level block element of the canvas, drawn or standing in, in document order. */
export const TOP_LEVEL_BLOCKS = `.note-container > [data-block-id], .note-container > .${STAND_IN_RUN_CLASS} > [data-block-id]`;

export type CardItem = { drawn: Block } | { standIns: Block[]; key: string };

/**
 * Splits a card's blocks into drawn blocks and runs of stand-ins. Each run
 * keeps the key of the run its blocks were in before (the first that is
 * still free), so a run that loses blocks off an end as they are drawn, or
 * gains some as they stand in again, keeps its element and the stand-ins in
 * it: only a run split in two makes the stand-ins of one part anew.
 */
export class CardRuns {
  private keyOf = new Map<BlockId, string>();
  private made = 0;

  items(blocks: BlockList, isDrawn: (id: BlockId) => boolean): CardItem[] {
    const items: CardItem[] = [];
    const keyOf = new Map<BlockId, string>();
    const taken = new Set<string>();
    const close = (run: Block[]) => {
      const key = this.keyFor(run, taken);
      taken.add(key);
      for (const block of run) keyOf.set(block.id, key);
      items.push({ standIns: run, key });
    };
    let run: Block[] = [];
    for (const block of blocks) {
      if (!isDrawn(block.id)) {
        run.push(block);
        continue;
      }
      if (run.length > 0) close(run);
      run = [];
      items.push({ drawn: block });
    }
    if (run.length > 0) close(run);
    this.keyOf = keyOf;
    return items;
  }

  private keyFor(run: Block[], taken: Set<string>): string {
    for (const block of run) {
      const key = this.keyOf.get(block.id);
      if (key !== undefined && !taken.has(key)) return key;
    }
    return `run-${this.made++}`;
  }
}

/** Whether two lists hold the same block records in the same order. */
export function sameBlocks(a: BlockList, b: BlockList): boolean {
  return a.length === b.length && a.every((block, i) => block === b[i]);
}
