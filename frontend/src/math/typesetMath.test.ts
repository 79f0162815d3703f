import { describe, expect, it } from 'vitest';
import { CONTENTS_DELIMITERS, LIBRARY_PREVIEW_DELIMITERS } from './delimiters';
import { MATH_ERROR_COLOR, typesetField, typesetMath, typesetMathInSteps } from './typesetMath';

function field(html: string): HTMLElement {
  const el = document.createElement('div');
  el.innerHTML = html;
  typesetField(el);
  return el;
}

const formulas = (el: Element) => [...el.querySelectorAll('.katex')].filter((k) => !k.parentElement?.closest('.katex'));
const sourceOf = (k: Element) => k.querySelector('annotation')?.textContent;
/** Text that KaTeX drew in the error colour (unknown or refused commands). */
const redText = (el: Element) => [
  ...new Set(
    [...el.querySelectorAll<HTMLElement>('.katex-html *')]
      .filter((e) => e.style.color === 'rgb(239, 68, 68)')
      .map((e) => e.textContent),
  ),
];

describe('typesetField', () => {
  it('keeps an escaped dollar in prose as a dollar and typesets the formula', () => {
    const el = field('<p>Price \\$5 and $x^2$</p>');
    expect(el.querySelector('p')!.firstChild!.textContent).toBe('Price $5 and ');
    expect(formulas(el).map(sourceOf)).toEqual(['x^2']);
    expect(el.textContent).not.toContain('ESCAPED_DOLLAR');
  });

  it('reads "$a$$b$" as two inline formulas', () => {
    const el = field('<p>$a$$b$</p>');
    expect(formulas(el).map(sourceOf)).toEqual(['a', 'b']);
    expect(el.querySelector('.katex-display')).toBeNull();
  });

  it.each([
    ['$$\\frac{1}{2}$$', true],
    ['\\[\\frac{1}{2}\\]', true],
    ['\\(\\frac{1}{2}\\)', false],
    ['$\\frac{1}{2}$', false],
  ])('typesets %s in display mode: %s', (text, display) => {
    const el = field(`<p>${text}</p>`);
    expect(formulas(el).map(sourceOf)).toEqual(['\\frac{1}{2}']);
    expect(el.querySelector('.katex-display') !== null).toBe(display);
  });

  it('leaves an unclosed dollar as typed', () => {
    const el = field('<p>a $x and more</p>');
    expect(el.innerHTML).toBe('<p>a $x and more</p>');
  });

  it('draws a formula missing an argument in red with the error as tooltip', () => {
    const el = field('<p>$\\frac{1}$</p>');
    const error = el.querySelector('.katex-error') as HTMLElement;
    expect(error.textContent).toBe('\\frac{1}');
    expect(error.style.color).toBe('rgb(239, 68, 68)');
    expect(error.title).toMatch(/ParseError/);
  });

  it('leaves a formula whose closing dollar sits inside an open brace as text', () => {
    const el = field('<p>$\\frac{1$</p>');
    expect(el.innerHTML).toBe('<p>$\\frac{1$</p>');
  });

  it('keeps an escaped dollar inside a formula part of the formula', () => {
    const el = field('<p>$a\\$b$ costs \\$2</p>');
    expect(formulas(el).map(sourceOf)).toEqual(['a\\$b']);
    expect(el.querySelector('p')!.lastChild!.textContent).toBe(' costs $2');
  });

  it('shares global macros within one field but not with another', () => {
    const first = field('<p>$\\gdef\\myset{\\mathbb Q}$ then $\\myset$</p>');
    expect(redText(first)).toEqual([]);
    expect(first.querySelector('.mathbb')).not.toBeNull();
    const second = field('<p>$\\myset$</p>');
    expect(redText(second)).toEqual(['\\myset']);
  });

  it('draws a formula the same when typeset again, also after a macro changed its meaning', () => {
    const before = field('<p>$x^2$ and $\\myset$</p>');
    const again = field('<p>$x^2$ and $\\myset$</p>');
    expect(again.innerHTML).toBe(before.innerHTML);
    expect(again.querySelector('.katex')).not.toBe(before.querySelector('.katex'));
    const defined = field('<p>$\\gdef\\myset{\\mathbb Q}$ $\\myset$</p>');
    expect(redText(defined)).toEqual([]);
    expect(defined.querySelector('.mathbb')).not.toBeNull();
  });

  it.each([
    ['https://example.org', true],
    ['mailto:a@example.org', true],
    ['docs/intro', true],
    ['ftp://example.org', false],
    ['javascript:alert(1)', false],
  ])('trusts \\href to %s: %s', (address, allowed) => {
    const el = field(`<p>$\\href{${address}}{x}$</p>`);
    expect(el.querySelector('a') !== null).toBe(allowed);
    // A refused command is drawn as its name in the error colour.
    expect(redText(el)).toEqual(allowed ? [] : ['\\href']);
  });

  it('does not look inside code, script-like elements or earlier output', () => {
    const el = field('<p><code>$x$</code> <textarea>$y$</textarea></p>');
    expect(formulas(el)).toHaveLength(0);
    const again = el.innerHTML;
    const typeset = field('<p>$z$</p>');
    const before = typeset.innerHTML;
    typesetField(typeset);
    expect(typeset.innerHTML).toBe(before);
    expect(again).toContain('$x$');
  });

  it('joins text split across adjacent text nodes', () => {
    const el = document.createElement('p');
    el.append('$x', '^2$');
    typesetField(el);
    expect(formulas(el).map(sourceOf)).toEqual(['x^2']);
  });
});

describe('typesetMath with other delimiter sets', () => {
  it('leaves \\( alone for the contents panel', () => {
    const el = document.createElement('div');
    el.textContent = '\\(x\\) and $y$';
    typesetMath(el, { delimiters: CONTENTS_DELIMITERS, katex: { throwOnError: false } });
    expect(formulas(el).map(sourceOf)).toEqual(['y']);
  });

  it('draws "$$" inline for the library preview', () => {
    const el = document.createElement('div');
    el.textContent = '$$x$$';
    typesetMath(el, { delimiters: LIBRARY_PREVIEW_DELIMITERS, katex: { throwOnError: false } });
    expect(formulas(el).map(sourceOf)).toEqual(['x']);
    expect(el.querySelector('.katex-display')).toBeNull();
  });
});

describe('typesetMathInSteps', () => {
  const options = { delimiters: LIBRARY_PREVIEW_DELIMITERS, katex: { throwOnError: false, errorColor: MATH_ERROR_COLOR } };
  const html = '<p>$\\gdef\\myset{\\mathbb Q}$ and \\$1</p>text $a$ between<p>$\\myset$</p><p>$c^2$ costs \\$2</p>';

  it('typesets one top-level child per step when asked for no more, as one pass sharing its macros', () => {
    const stepped = document.createElement('div');
    stepped.innerHTML = html;
    const step = typesetMathInSteps(stepped, options);
    const shown: number[] = [];
    while (step(() => false)) shown.push(formulas(stepped).length);
    shown.push(formulas(stepped).length);
    // The first paragraph, the text run between, then each further paragraph.
    expect(shown).toEqual([1, 2, 3, 4]);
    expect(redText(stepped)).toEqual([]);

    const whole = document.createElement('div');
    whole.innerHTML = html;
    typesetMath(whole, options);
    expect(stepped.innerHTML).toBe(whole.innerHTML);
    expect(whole.textContent).toContain('and $1');
    expect(whole.textContent).toContain('costs $2');
  });

  it('goes on within a step while it is asked for more', () => {
    const el = document.createElement('div');
    el.innerHTML = html;
    let budget = 2;
    expect(typesetMathInSteps(el, options)(() => --budget > 0)).toBe(true);
    expect(formulas(el)).toHaveLength(2);
  });
});
