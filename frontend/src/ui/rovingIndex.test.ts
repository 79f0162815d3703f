import { describe, expect, it } from 'vitest';
import { rovingIndex } from './rovingIndex';

describe('rovingIndex', () => {
  it.each([
    // key, current, count, next
    ['ArrowDown', 0, 10, 1],
    ['ArrowDown', 9, 10, 0],
    ['ArrowUp', 4, 10, 3],
    ['ArrowUp', 0, 10, 9],
    ['Home', 6, 10, 0],
    ['End', 2, 10, 9],
    ['ArrowDown', -1, 10, 0],
    ['ArrowUp', -1, 10, 9],
    ['ArrowDown', 0, 1, 0],
    ['ArrowUp', 0, 1, 0],
  ])('%s from %i of %i goes to %i', (key, current, count, next) => {
    expect(rovingIndex(key, current, count)).toBe(next);
  });

  it.each([
    ['Tab', 3, 10],
    ['Enter', 3, 10],
    ['ArrowLeft', 3, 10],
    ['a', 3, 10],
    ['ArrowDown', 0, 0],
    ['End', -1, 0],
  ])('leaves %s from %i of %i to others', (key, current, count) => {
    expect(rovingIndex(key, current, count)).toBeNull();
  });
});
