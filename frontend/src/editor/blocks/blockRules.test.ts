import { describe, expect, it } from 'vitest';
import type { Block, Choice } from '../model/types';
import { choiceKeys, choiceLetter, markCorrect, withChoice, withChoiceField, withoutChoice } from './choiceRules';
import { DEFAULT_PAGE_BREAK, dividerStyleOf, dividerStyleUpdate, pageBreakHtml, pageBreakPdf, withPageBreakKey } from './dividerRules';
import { figureWidthPercent, fitFraction, isImageSource, scalePercent, steppedScale } from './figureRules';
import { appletParameters, appletSize } from './geogebraRules';

describe('figure', () => {
  it.each<[unknown, boolean]>([
    ['data:image/png;base64,AAAA', true],
    ['blob:mathloom-app://app/1234', true],
    ['https://example.org/picture', true],
    ['HTTP://EXAMPLE.ORG/x', true],
    ['images/plot.PNG', true],
    ['plot.jpeg?v=2', true],
    ['drawing.svg', true],
    ['scan.bmp', true],
    ['javascript:alert(1)', false],
    ['data:text/html,<script>alert(1)</script>', false],
    ['ftp://example.org/a.txt', false],
    ['notes.pdf', false],
    ['', false],
    [null, false],
    [42, false],
  ])('%j is an image source: %s', (content, expected) => {
    expect(isImageSource(content)).toBe(expected);
  });

  it.each<[number, number, number | undefined, number]>([
    [400, 800, 1, 50], // natural size when it fits
    [400, 800, undefined, 50], // a missing scale counts as 1
    [400, 800, 1.5, 75],
    [1600, 800, 1, 100], // shrunk to the column
    [1600, 800, 0.5, 50],
    [400, 800, 3, 100], // never wider than the column
  ])('natural %dpx in %dpx at scale %s shows %d%%', (natural, available, scale, percent) => {
    expect(figureWidthPercent(fitFraction(natural, available), scale)).toBeCloseTo(percent, 9);
  });

  it('scales by plain sums kept within 0.1 and 3', () => {
    let scale: number | undefined = 1;
    for (let i = 0; i < 10; i++) scale = steppedScale(scale, 0.1);
    expect(scale).toBe(2.000000000000001);
    expect(scalePercent(scale)).toBe('200%');
    expect(steppedScale(1, 0.1)).toBe(1.1);
    expect(steppedScale(1.1, 0.1)).toBe(1.2000000000000002);
    expect(steppedScale(2.95, 0.1)).toBe(3);
    expect(steppedScale(0.15, -0.1)).toBe(0.1);
    expect(steppedScale(undefined, -0.1)).toBe(0.9);
  });
});

const choice = (id: string, isCorrect = false): Choice => ({ id, text: '', isCorrect, feedback: '' });

describe('multiple choice', () => {
  it.each([
    [0, 'A'],
    [1, 'B'],
    [25, 'Z'],
    [26, '26'],
    [30, '30'],
  ])('choice %d shows %s', (index, letter) => {
    expect(choiceLetter(index)).toBe(letter);
  });

  it('marking one correct clears the others, in a new array', () => {
    const choices = Object.freeze([choice('a'), choice('b'), choice('c')]);
    const afterB = markCorrect(choices, 1);
    const afterA = markCorrect(afterB, 0);
    expect(afterA.map((c) => c.isCorrect)).toEqual([true, false, false]);
    expect(choices.map((c) => c.isCorrect)).toEqual([false, false, false]);
  });

  it('adds empty choices and removes only above two', () => {
    const two = [choice('a'), choice('b')];
    expect(withoutChoice(two, 0)).toEqual(two);
    const three = withChoice(two, 1234);
    expect(three[2]).toEqual({ id: 'choice-1234', text: '', isCorrect: false, feedback: '' });
    expect(withoutChoice(three, 0).map((c) => c.id)).toEqual(['b', 'choice-1234']);
    expect(withChoiceField(three, 1, 'feedback', '<p>No</p>')[1]).toEqual({ ...two[1], feedback: '<p>No</p>' });
  });

  it('gives unique keys even when ids repeat within a millisecond', () => {
    const list = withChoice(withChoice([choice('a')], 5), 5);
    expect(new Set(choiceKeys(list)).size).toBe(3);
  });
});

describe('divider', () => {
  const d = (extra: Partial<Block> = {}): Block => ({ id: 1, type: 'divider', children: null, ...extra });

  it.each<[string, Partial<Block>, 'thin' | 'dotted' | 'page-breaker', unknown]>([
    ['thin to page break creates the default object', { dividerStyle: 'thin' }, 'page-breaker', DEFAULT_PAGE_BREAK],
    ['page break again keeps the existing object', { dividerStyle: 'page-breaker', pageBreak: { html: 'none', pdf: false, pptx: true } }, 'page-breaker', { html: 'none', pdf: false, pptx: true }],
    ['page break to dotted removes it', { dividerStyle: 'page-breaker', pageBreak: { html: 'page', pdf: true, pptx: true } }, 'dotted', undefined],
    ['thin to thin has none', {}, 'thin', undefined],
  ])('%s', (_name, block, style, pageBreak) => {
    const update = dividerStyleUpdate(d(block), style);
    expect(update.dividerStyle).toBe(style);
    expect(update.pageBreak).toEqual(pageBreak);
  });

  it('reads missing values with their defaults and replaces one key at a time', () => {
    expect(dividerStyleOf(d())).toBe('thin');
    expect([pageBreakHtml(undefined), pageBreakPdf(undefined), pageBreakPdf({ pdf: false })]).toEqual(['page', true, false]);
    const pageBreak = { html: 'page', pdf: true, pptx: false } as const;
    expect(withPageBreakKey(pageBreak, 'html', 'none')).toEqual({ html: 'none', pdf: true, pptx: false });
    expect(withPageBreakKey(pageBreak, 'pdf', false)).toEqual({ html: 'page', pdf: false, pptx: false });
  });
});

describe('GeoGebra', () => {
  it.each<[number | null, number, { width: number; height: number }]>([
    [800, 1280, { width: 768, height: 538 }],
    [200, 1280, { width: 280, height: 196 }],
    [2000, 1280, { width: 900, height: 630 }],
    [null, 1000, { width: 900, height: 630 }],
    [null, 400, { width: 348, height: 244 }],
  ])('box %s in a %dpx window gives %j', (box, viewport, size) => {
    expect(appletSize(box, viewport)).toEqual(size);
  });

  it('creates the applet with the stated parameters', () => {
    expect(appletParameters('abc', { width: 300, height: 210 })).toMatchObject({
      material_id: 'abc',
      width: 300,
      height: 210,
      showResetIcon: true,
      enableRightClick: true,
      borderColor: null,
      capturingThreshold: null,
      errorDialogsActive: true,
      useBrowserForJS: false,
    });
  });
});
