import { describe, expect, it } from 'vitest';
import { FIELD_DELIMITERS, findMathRanges, splitMath } from './delimiters';
import { ESCAPE_PLACEHOLDER, protectEscapedDollars, restoreEscapedDollars } from './escapes';

const P = ESCAPE_PLACEHOLDER;

describe('splitMath with the field delimiters', () => {
  it.each([
    ['$a$$b$', [['math', 'a', false], ['math', 'b', false]]],
    ['see $$\\frac{1}{2}$$ here', [['text', 'see '], ['math', '\\frac{1}{2}', true], ['text', ' here']]],
    ['\\(\\frac{1}{2}\\)', [['math', '\\frac{1}{2}', false]]],
    ['\\[x\\]', [['math', 'x', true]]],
    ['cost $x', [['text', 'cost $x']]],
    ['$\\frac{1}{2$ end', [['text', '$\\frac{1}{2$ end']]],
    ['$\\frac{1}$', [['math', '\\frac{1}', false]]],
    ['$a \\$ b$ c', [['math', 'a \\$ b', false], ['text', ' c']]],
    ['$x$ and $y', [['math', 'x', false], ['text', ' and $y']]],
    ['plain', [['text', 'plain']]],
  ])('%s', (text, expected) => {
    const pieces = splitMath(text, FIELD_DELIMITERS).map((p) =>
      p.type === 'text' ? ['text', p.text] : ['math', p.latex, p.display],
    );
    expect(pieces).toEqual(expected);
  });

  it('keeps the raw source with its delimiters', () => {
    const [piece] = splitMath('$$x$$', FIELD_DELIMITERS);
    expect(piece).toMatchObject({ type: 'math', raw: '$$x$$' });
  });
});

describe('findMathRanges', () => {
  it.each([
    ['Price \\$5 and $x^2$', [[14, 19]]],
    ['$a$$b$', [[0, 3], [3, 6]]],
    ['$x', []],
    ['$a$ then $b', [[0, 3]]],
    ['\\(a\\$b\\) c', [[0, 8]]],
    ['$\\frac{1}{2$ and $y$', []],
  ])('%s', (text, expected) => {
    expect(findMathRanges(text, FIELD_DELIMITERS).map((r) => [r.start, r.end])).toEqual(expected);
  });
});

describe('escaped dollars', () => {
  it.each([
    ['Price \\$5 and $x^2$', `Price ${P}5 and $x^2$`, 'Price $5 and $x^2$'],
    ['$a \\$ b$ costs \\$3', `$a \\$ b$ costs ${P}3`, '$a \\$ b$ costs $3'],
    ['\\(a\\$b\\) \\$', `\\(a\\$b\\) ${P}`, '\\(a\\$b\\) $'],
    ['\\$\\$', `${P}${P}`, '$$'],
    ['no escapes $x$', 'no escapes $x$', 'no escapes $x$'],
  ])('%s', (text, expected, restored) => {
    const protectedText = protectEscapedDollars(text, FIELD_DELIMITERS);
    expect(protectedText).toBe(expected);
    expect(restoreEscapedDollars(protectedText)).toBe(restored);
  });
});
