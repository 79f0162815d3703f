import { describe, expect, it } from 'vitest';
import type { Block } from '../model/types';
import { blocksToUndraw, MAX_UNDRAWN_PER_FRAME, topLevelIdsHolding, undrawMarginPx, UNDRAW_SCREENS } from './undrawRules';

const p = (id: number): Block => ({ id, type: 'paragraph', content: '', title: '', heading: 'paragraph', children: null });
const box = (id: number, ...children: Block[]): Block => ({ id, type: 'theorem', title: '', content: '', children });

describe('un-drawing far blocks', () => {
  it.each([
    ['a tall window: several screens', 800, 1200, UNDRAW_SCREENS * 800],
    ['a short window: a screen past the drawing distance', 300, 1200, 1500],
    ['no height measured yet', 0, 1200, 1200],
    ['a fractional height is rounded up', 333.4, 0, Math.ceil(UNDRAW_SCREENS * 333.4)],
  ])('the distance for %s', (_, view, drawMargin, expected) => {
    const margin = undrawMarginPx(view, drawMargin);
    expect(margin).toBe(expected);
    expect(margin).toBeGreaterThanOrEqual(drawMargin + view - 0.5);
  });

  it('keeps the top-level blocks that hold a kept block at any depth', () => {
    const blocks = [p(1), box(2, p(3), box(4, p(5))), p(6), box(7, p(8))];
    expect([...topLevelIdsHolding(blocks, [5])]).toEqual([2]);
    expect([...topLevelIdsHolding(blocks, [6, 8, 99])].sort()).toEqual([6, 7]);
    expect([...topLevelIdsHolding(blocks, [2, 3])]).toEqual([2]);
    expect(topLevelIdsHolding(blocks, []).size).toBe(0);
  });

  it.each<[string, number[], number[], number[], number | undefined, number[]]>([
    ['every far drawn block', [4, 9, 2], [2, 4, 9], [], undefined, [4, 9, 2]],
    ['not those already standing in', [4, 9, 2], [9], [], undefined, [9]],
    ['not those the user works with', [4, 9, 2], [2, 4, 9], [9], undefined, [4, 2]],
    ['at most the limit per frame', [1, 2, 3, 4], [1, 2, 3, 4], [1], 2, [2, 3]],
    ['nothing when nothing is far', [], [1, 2], [], undefined, []],
  ])('chooses %s', (_, far, drawn, kept, limit, expected) => {
    expect(blocksToUndraw({ far, isDrawn: (id) => drawn.includes(id), kept: (id) => kept.includes(id), limit })).toEqual(expected);
  });

  it('limits a frame to a fixed number of blocks by default', () => {
    const far = Array.from({ length: MAX_UNDRAWN_PER_FRAME + 10 }, (_, i) => i);
    expect(blocksToUndraw({ far, isDrawn: () => true, kept: () => false })).toHaveLength(MAX_UNDRAWN_PER_FRAME);
  });
});
