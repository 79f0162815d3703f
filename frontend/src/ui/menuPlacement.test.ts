import { describe, expect, it } from 'vitest';
import { menuAtPoint } from './menuPlacement';

// A 1000 by 600 area whose top 60 pixels are the header.
const area = { left: 8, top: 68, right: 992, bottom: 592 };
const size = { width: 160, height: 120 };

describe('menuAtPoint', () => {
  it.each([
    ['opens right and down of the pointer', { x: 300, y: 200 }, { left: 300, top: 200 }],
    ['flips left near the right edge', { x: 900, y: 200 }, { left: 740, top: 200 }],
    ['flips up near the bottom', { x: 300, y: 550 }, { left: 300, top: 430 }],
    ['flips both in the corner', { x: 950, y: 580 }, { left: 790, top: 460 }],
    ['is pushed back inside when the pointer is outside', { x: 2, y: 20 }, { left: 8, top: 68 }],
  ])('%s', (_, point, expected) => {
    expect(menuAtPoint(point, size, area)).toEqual(expected);
  });

  it('keeps a menu taller than the area at its top edge', () => {
    expect(menuAtPoint({ x: 300, y: 300 }, { width: 160, height: 700 }, area).top).toBe(68);
  });

  it('flips only when the other side has more room, then holds the menu inside', () => {
    // 560 - 68 = 492 above versus 32 below: flipped up.
    expect(menuAtPoint({ x: 300, y: 560 }, { width: 160, height: 520 }, area).top).toBe(68);
    // 150 - 68 = 82 above versus 442 below: stays below, moved up to fit.
    expect(menuAtPoint({ x: 300, y: 150 }, { width: 160, height: 500 }, area).top).toBe(92);
  });
});
