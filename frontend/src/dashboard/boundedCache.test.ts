import { describe, expect, it } from 'vitest';
import { BoundedCache, type CacheLimits } from './boundedCache';

type Step = ['set', string, number] | ['get', string];

interface Case {
  name: string;
  limits: CacheLimits;
  steps: Step[];
  /** Kept keys afterwards, least recently used first, and their total cost. */
  kept: string[];
  cost: number;
}

const roomy = { maxCost: 100, maxEntries: 100 };

const cases: Case[] = [
  { name: 'keeps entries within both limits', limits: roomy, steps: [['set', 'a', 10], ['set', 'b', 20]], kept: ['a', 'b'], cost: 30 },
  {
    name: 'evicts the least recently set once the cost passes the budget',
    limits: { maxCost: 50, maxEntries: 100 },
    steps: [['set', 'a', 20], ['set', 'b', 20], ['set', 'c', 20]],
    kept: ['b', 'c'],
    cost: 40,
  },
  {
    name: 'a read makes an entry the most recently used',
    limits: { maxCost: 50, maxEntries: 100 },
    steps: [['set', 'a', 20], ['set', 'b', 20], ['get', 'a'], ['set', 'c', 20]],
    kept: ['a', 'c'],
    cost: 40,
  },
  {
    name: 'evicts as many old entries as a large one needs',
    limits: { maxCost: 50, maxEntries: 100 },
    steps: [['set', 'a', 10], ['set', 'b', 10], ['set', 'c', 10], ['set', 'big', 45]],
    kept: ['big'],
    cost: 45,
  },
  {
    name: 'the entry limit holds whatever the entries cost',
    limits: { maxCost: 1000, maxEntries: 2 },
    steps: [['set', 'a', 1], ['set', 'b', 1], ['set', 'c', 1]],
    kept: ['b', 'c'],
    cost: 2,
  },
  {
    name: 'setting a kept key replaces its cost and makes it the youngest',
    limits: roomy,
    steps: [['set', 'a', 30], ['set', 'b', 10], ['set', 'a', 5]],
    kept: ['b', 'a'],
    cost: 15,
  },
  {
    name: 'a value costing more than the whole budget is not kept and evicts nothing',
    limits: { maxCost: 50, maxEntries: 100 },
    steps: [['set', 'a', 20], ['set', 'huge', 51]],
    kept: ['a'],
    cost: 20,
  },
  {
    name: 'a value exactly at the budget is kept alone',
    limits: { maxCost: 50, maxEntries: 100 },
    steps: [['set', 'a', 20], ['set', 'exact', 50]],
    kept: ['exact'],
    cost: 50,
  },
  {
    name: 'an oversized replacement drops the old value for the key',
    limits: { maxCost: 50, maxEntries: 100 },
    steps: [['set', 'a', 20], ['set', 'a', 60]],
    kept: [],
    cost: 0,
  },
  {
    name: 'a cost that is not a number is refused',
    limits: roomy,
    steps: [['set', 'a', NaN], ['set', 'b', -1]],
    kept: [],
    cost: 0,
  },
  {
    name: 'reading a missing key changes nothing',
    limits: roomy,
    steps: [['set', 'a', 1], ['get', 'zzz'], ['set', 'b', 1]],
    kept: ['a', 'b'],
    cost: 2,
  },
];

describe('BoundedCache', () => {
  it.each(cases)('$name', ({ limits, steps, kept, cost }) => {
    const cache = new BoundedCache<string>(limits);
    for (const step of steps) {
      if (step[0] === 'set') cache.set(step[1], `value of ${step[1]}`, step[2]);
      else cache.get(step[1]);
    }
    expect(cache.keys()).toEqual(kept);
    expect(cache.cost).toBe(cost);
    expect(cache.size).toBe(kept.length);
    for (const key of kept) expect(cache.get(key)).toBe(`value of ${key}`);
  });

  it('answers the latest value for a key and forgets deleted and cleared entries', () => {
    const cache = new BoundedCache<number>(roomy);
    cache.set('a', 1, 10);
    cache.set('a', 2, 10);
    cache.set('b', 3, 10);
    expect(cache.get('a')).toBe(2);
    cache.delete('a');
    expect(cache.get('a')).toBeUndefined();
    expect(cache.cost).toBe(10);
    cache.clear();
    expect(cache.get('b')).toBeUndefined();
    expect([cache.size, cache.cost]).toEqual([0, 0]);
  });
});
