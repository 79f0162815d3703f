import { describe, expect, it } from 'vitest';
import { optionAfterWheel } from './FontControls';

const families = ['', 'Arial', 'Georgia'];

describe('stepping the font list with the wheel', () => {
  it.each([
    ['down from the first', 100, '', 'Arial'],
    ['up from the last', -100, 'Georgia', 'Arial'],
    ['down at the end stays', 100, 'Georgia', null],
    ['up at the start stays', -100, '', null],
    ['a sideways turn does nothing', 0, 'Arial', null],
    ['down from a mixed selection lands on the first', 100, '__mixed_font__', ''],
    ['up from a mixed selection lands on the first', -100, '__mixed_font__', ''],
  ])('%s', (_, deltaY, current, expected) => {
    expect(optionAfterWheel(deltaY, families, current)).toBe(expected);
  });
});
