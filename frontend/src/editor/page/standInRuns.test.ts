import { describe, expect, it } from 'vitest';
import type { Block } from '../model/types';
import { CardRuns, sameBlocks } from './standInRuns';

const p = (id: number): Block => ({ id, type: 'paragraph', content: '', title: '', heading: 'paragraph', children: null });
const blocks = [1, 2, 3, 4, 5, 6, 7, 8].map(p);

/** Drawn blocks as their id, runs of stand-ins as their ids in brackets with their key. */
function shape(runs: CardRuns, drawn: number[]): string[] {
  return runs.items(blocks, (id) => drawn.includes(id)).map((item) => ('drawn' in item ? String(item.drawn.id) : `[${item.standIns.map((b) => b.id).join(' ')}]${item.key}`));
}
const withoutKeys = (items: string[]) => items.map((item) => item.replace(/\].*/, ']'));

describe('the runs of stand-ins on a page card', () => {
  it.each([
    ['everything drawn', [1, 2, 3, 4, 5, 6, 7, 8], ['1', '2', '3', '4', '5', '6', '7', '8']],
    ['nothing drawn', [], ['[1 2 3 4 5 6 7 8]']],
    ['the top drawn, the rest one run', [1, 2], ['1', '2', '[3 4 5 6 7 8]']],
    ['a drawn block splits the run', [1, 4], ['1', '[2 3]', '4', '[5 6 7 8]']],
    ['a single stand-in is a run of its own', [1, 2, 4, 5, 6, 7, 8], ['1', '2', '[3]', '4', '5', '6', '7', '8']],
  ])('%s', (_name, drawn, expected) => {
    expect(withoutKeys(shape(new CardRuns(), drawn))).toEqual(expected);
  });

  it('gives the runs the block records themselves, in the note order', () => {
    const items = new CardRuns().items(blocks, (id) => id === 3);
    expect(items.map((item) => ('drawn' in item ? [item.drawn] : item.standIns))).toEqual([blocks.slice(0, 2), [blocks[2]], blocks.slice(3)]);
    expect('standIns' in items[0] && items[0].standIns[0]).toBe(blocks[0]);
  });

  it('keeps a run its key while blocks are drawn off its ends or stand in again, and gives a split-off part a new one', () => {
    const runs = new CardRuns();
    const key = 'run-0';
    expect(shape(runs, [1])).toEqual(['1', `[2 3 4 5 6 7 8]${key}`]);
    // Scrolling down draws the top of the run, scrolling up its bottom; far blocks stand in again.
    expect(shape(runs, [1, 2, 3])).toEqual(['1', '2', '3', `[4 5 6 7 8]${key}`]);
    expect(shape(runs, [1, 2, 3, 7, 8])).toEqual(['1', '2', '3', `[4 5 6]${key}`, '7', '8']);
    expect(shape(runs, [3, 7, 8])).toEqual(['[1 2]run-1', '3', `[4 5 6]${key}`, '7', '8']);
    expect(shape(runs, [7, 8])).toEqual(['[1 2 3 4 5 6]run-1', '7', '8']);
    // The same drawing asked again (a render done twice) gives the same keys.
    expect(shape(runs, [7, 8])).toEqual(['[1 2 3 4 5 6]run-1', '7', '8']);
    // Split in the middle: the first part keeps the key, the second is new.
    expect(shape(runs, [3, 7, 8])).toEqual(['[1 2]run-1', '3', '[4 5 6]run-2', '7', '8']);
  });

  it('compares lists by their records, not their contents', () => {
    expect(sameBlocks(blocks.slice(0, 2), [blocks[0], blocks[1]])).toBe(true);
    expect(sameBlocks(blocks.slice(0, 2), [blocks[0], p(2)])).toBe(false);
    expect(sameBlocks(blocks.slice(0, 2), blocks.slice(0, 3))).toBe(false);
  });
});
