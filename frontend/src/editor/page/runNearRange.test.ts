import { describe, expect, it } from 'vitest';
import { childrenWithin, type StackedChildren } from './runNearRange';

/** Children stacked from the given offsets and heights; counts the offsets read. */
function stacked(tops: number[], heights: number[]) {
  let reads = 0;
  const children: StackedChildren = {
    count: tops.length,
    top: (i) => {
      reads++;
      return tops[i];
    },
    height: (i) => heights[i],
  };
  return { children, reads: () => reads };
}

// Four stand-ins stacked from 1000: 1000-1040, 1040-1100, 1100-1200, 1200-1260.
const run = { tops: [0, 40, 100, 200], heights: [40, 60, 100, 60] };
const ORIGIN = 1000;

describe('the stand-ins of a run within the near range', () => {
  it.each<[string, { tops: number[]; heights: number[] }, number, number, [number, number]]>([
    ['a range above the run', run, 0, 900, [0, 0]],
    ['a range below the run', run, 1300, 2000, [4, 4]],
    ['an empty range (top below bottom)', run, 1150, 1120, [0, 0]],
    ['a run with no stand-ins', { tops: [], heights: [] }, 0, 5000, [0, 0]],
    ['the whole run inside the range', run, 500, 1500, [0, 4]],
    ['the first stand-in only', run, 900, 1030, [0, 1]],
    ['the last stand-in only', run, 1210, 1300, [3, 4]],
    ['a stand-in straddling the top edge and one the bottom edge', run, 1050, 1150, [1, 3]],
    ['stand-ins that only touch an edge count', run, 1100, 1100, [1, 3]],
    ['a range ending where the run begins', run, 0, 1000, [0, 1]],
    ['a range in the gap between two stand-ins', { tops: [0, 50], heights: [40, 40] }, 1042, 1048, [1, 1]],
  ])('%s', (_name, { tops, heights }, top, bottom, [first, end]) => {
    expect(childrenWithin(stacked(tops, heights).children, ORIGIN, top, bottom)).toEqual({ first, end });
  });

  it('reads the offsets of a few stand-ins only, however long the run', () => {
    const count = 100_000;
    const { children, reads } = stacked(
      Array.from({ length: count }, (_, i) => i * 50),
      Array.from({ length: count }, () => 50),
    );
    expect(childrenWithin(children, 0, 2_000_000, 2_003_000)).toEqual({ first: 39_999, end: 40_061 });
    expect(reads()).toBeLessThan(2 * 2 * Math.log2(count));
  });
});
