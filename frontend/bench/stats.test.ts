import { describe, expect, it } from 'vitest';
import { percentile, tickPercentile } from './stats';

describe('tickPercentile', () => {
  it.each([
    // All in one tick: the median is that tick's middle, the p95 near its top.
    [[8, 8, 8, 8], 50, 8],
    [[8, 8, 8, 8], 95, 8.45],
    // Half the readings one tick up: the median sits on the boundary.
    [[8, 8, 9, 9], 50, 8.5],
    // Three quarters at 8: the median is two thirds into tick 8.
    [[8, 8, 8, 9], 50, 8 - 0.5 + 2 / 3],
    // Readings off the grid by float error count for their tick.
    [[7.999999999998181, 8.000000000000455, 9.000000000001819, 9], 50, 8.5],
    [[12, 7, 8, 30, 9], 50, 9],
  ])('%j at p%i is %d', (samples, p, expected) => {
    expect(tickPercentile(samples, p)).toBeCloseTo(expected, 6);
  });

  it('stays within half a tick of the plain percentile', () => {
    const samples = [5, 6, 6, 7, 7, 7, 8, 8, 9, 14, 21];
    for (const p of [10, 50, 90, 95]) expect(Math.abs(tickPercentile(samples, p) - percentile(samples, p))).toBeLessThanOrEqual(0.5);
  });

  it('is NaN without samples', () => {
    expect(tickPercentile([], 50)).toBeNaN();
  });
});
