import { describe, expect, it } from 'vitest';
import { findFormulaAtCaret } from './formulaAtCaret';

describe('findFormulaAtCaret', () => {
  it.each([
    // text, caret, expected latex, display, start
    ['a $x$ b', 2, 'x', false, 2],
    ['a $x$ b', 5, 'x', false, 2],
    ['a $x$ b', 3, 'x', false, 2],
    ['a $x$ b', 1, null, false, 0],
    ['a $x$ b', 6, null, false, 0],
    ['$$\\frac12$$', 11, '\\frac12', true, 0],
    ['$$a\nb$$', 3, 'a\nb', true, 0],
    ['\\[y\\]', 2, 'y', true, 0],
    ['\\(z\\)', 5, 'z', false, 0],
    ['$a$ and $b$', 9, 'b', false, 8],
    ['\\$5 and $y$', 1, null, false, 0],
    ['$a\nb$', 2, null, false, 0],
    ['$x$ and $$y$$', 13, 'y', true, 8],
  ])('%j at %i', (text, caret, latex, display, start) => {
    const found = findFormulaAtCaret(text, caret);
    if (latex === null) expect(found).toBeNull();
    else expect(found).toMatchObject({ latex, display, start });
  });

  it('prefers "$$" over single dollars at the same place', () => {
    expect(findFormulaAtCaret('$$x$$', 2)).toMatchObject({ left: '$$', latex: 'x', end: 5 });
  });
});
