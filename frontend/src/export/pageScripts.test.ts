// The exported page's own scripts, run in jsdom with the real KaTeX.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { JSDOM } from 'jsdom';
import { describe, expect, it } from 'vitest';
import type { Block } from '../editor/model/types';
import { generateExportPage, type ExportAssets } from './exportPage';
import type { ExportTarget } from './sections';

const katexDir = join(__dirname, '../../node_modules/katex/dist');
const ASSETS: ExportAssets = {
  katexCss: '',
  katexJs: readFileSync(join(katexDir, 'katex.min.js'), 'utf8'),
  autoRenderJs: readFileSync(join(katexDir, 'contrib/auto-render.min.js'), 'utf8'),
  fontFacesCss: '',
};

async function open(blocks: Block[], target: ExportTarget = 'html') {
  const dom = new JSDOM(generateExportPage(blocks, 'N', ASSETS, { target }), { runScripts: 'dangerously', pretendToBeVisual: true });
  const { document } = dom.window;
  await new Promise<void>((resolve) => {
    if (document.readyState !== 'loading') resolve();
    else document.addEventListener('DOMContentLoaded', () => resolve());
  });
  return dom;
}

// Each page evaluates the whole of KaTeX in a fresh jsdom: seconds on a busy machine.
describe('the exported page', { timeout: 30_000 }, () => {
  it.each([
    ['costs \\$5 and \\$6', 'costs $5 and $6', 0],
    ['in $x$ and \\$5', 'in x and $5', 1],
    ['$$\\frac{a}{b}$$ and $\\$$', 'and', 2],
  ])('typesets %s with escaped dollars kept as dollars', async (text, shown, formulas) => {
    const dom = await open([{ id: 1, type: 'paragraph', content: `<p>${text}</p>` }]);
    const paragraph = dom.window.document.querySelector('#block-1 p')!;
    expect(paragraph.querySelectorAll('.katex').length).toBe(formulas);
    const withoutMath = paragraph.cloneNode(true) as Element;
    withoutMath.querySelectorAll('.katex').forEach((k) => k.replaceWith(k.querySelector('annotation')?.textContent === 'x' ? 'x' : ''));
    expect(withoutMath.textContent!.replace(/\s+/g, ' ').trim()).toContain(shown);
    expect(paragraph.textContent).not.toContain('ESCAPED_DOLLAR');
  });

  it('prints formulas exactly as the kept page typesets them, and does not typeset them twice', async () => {
    const texts = [
      'costs \\$5 and \\$6',
      'in $x$ and \\$5 and \\\\$7 $y$',
      '$$\\frac{a}{b}$$ and $\\$$ and $\\frac{1}$',
      '$\\gdef\\R{\\mathbb{R}}\\R$',
      '$\\R^2$ uses the macro of an earlier block',
      '$\\href{javascript:window.pwned=1}{x}$ links nowhere',
    ];
    const blocks: Block[] = [
      { id: 1, type: 'paragraph', heading: 'h2', content: '<h2>About $\\alpha$</h2>' },
      ...texts.map((text, i): Block => ({ id: i + 2, type: 'paragraph', content: `<p>${text}</p>` })),
    ];
    const kept = (await open(blocks, 'html')).window.document;
    const printed = await open(blocks, 'pdf');
    const doc = printed.window.document;
    await new Promise<void>((resolve) => {
      const check = () => (doc.documentElement.getAttribute('data-export-ready') === 'true' ? resolve() : setTimeout(check, 5));
      check();
    });
    // What is drawn; the kept page also carries each formula as MathML, for readers that speak it.
    const shown = (d: Document) =>
      Array.from(d.querySelectorAll('#nav-sidebar a, .box-content'), (e) => {
        const copy = e.cloneNode(true) as Element;
        copy.querySelectorAll('.katex-mathml').forEach((m) => m.remove());
        return copy.innerHTML;
      });
    expect(shown(doc)).toEqual(shown(kept));
    expect(doc.querySelector('.katex-mathml')).toBeNull();
    expect(doc.querySelectorAll('.katex').length).toBe(9);
    expect(doc.querySelector('#block-2')!.textContent).toBe('costs $5 and $6');
    expect(doc.querySelector('#block-3 .box-content')!.textContent).toContain('and \\$7');
    expect(doc.querySelector('.katex-error')).not.toBeNull();
    expect(doc.querySelector('[href^="javascript"]')).toBeNull();
    expect(typeof (printed.window as unknown as { renderMathInElement?: unknown }).renderMathInElement).toBe('undefined');
  });

  it('answers a quiz: wrong, then right, then retry', async () => {
    const dom = await open([
      {
        id: 1,
        type: 'multiple-choice',
        title: 'Q',
        content: '',
        choices: [
          { id: 'a', text: 'one', isCorrect: false, feedback: '' },
          { id: 'b', text: 'two', isCorrect: true, feedback: '<p>Yes: $y^2$</p>' },
          { id: 'c', text: 'three', isCorrect: false, feedback: '' },
        ],
      },
    ]);
    const doc = dom.window.document;
    const [a, b, c] = Array.from(doc.querySelectorAll<HTMLElement>('.mc-option-box'));
    const feedback = doc.querySelector<HTMLElement>('.mc-feedback')!;
    const retry = doc.querySelector<HTMLElement>('.retry-btn')!;
    a.click();
    expect([a.className.includes('wrong-answer'), feedback.textContent, feedback.style.color, retry.style.display]).toEqual([
      true,
      '❌ Incorrect. Try again!',
      'rgb(239, 68, 68)',
      'inline-block',
    ]);
    b.click();
    expect(b.classList.contains('correct-answer')).toBe(true);
    expect(a.classList.contains('wrong-answer')).toBe(true);
    expect(feedback.querySelector('.katex')).not.toBeNull();
    expect([feedback.style.color, retry.style.display, doc.querySelector('.mc-options-container')!.classList.contains('locked')]).toEqual([
      'rgb(12, 124, 87)',
      'none',
      true,
    ]);
    c.click();
    expect(c.classList.contains('wrong-answer')).toBe(false);
    retry.click();
    expect(doc.querySelectorAll('.correct-answer, .wrong-answer, .locked').length).toBe(0);
    expect(feedback.innerHTML).toBe('');
  });

  it('toggles collapsible sections', async () => {
    const dom = await open([{ id: 1, type: 'collapsible', title: 'More', children: [] }]);
    const container = dom.window.document.querySelector('.collapsible-container')!;
    const trigger = container.querySelector<HTMLElement>('.collapsible-trigger')!;
    trigger.click();
    expect(container.classList.contains('open')).toBe(true);
    trigger.click();
    expect(container.classList.contains('open')).toBe(false);
  });

  it('runs nothing a hostile note carries', async () => {
    const hostile = '<img src="x" onerror="window.pwned=1"><script>window.pwned=1</script><a href="javascript:window.pwned=1" id="l">l</a>';
    const dom = await open([
      { id: 1, type: 'paragraph', content: hostile },
      { id: 2, type: 'multiple-choice', title: hostile, choices: [{ id: 'a', text: hostile, isCorrect: false, feedback: hostile }] },
    ]);
    dom.window.document.querySelector<HTMLElement>('.mc-option-box')!.click();
    dom.window.document.querySelector<HTMLElement>('#l')?.click();
    expect((dom.window as unknown as { pwned?: number }).pwned).toBeUndefined();
    expect(dom.window.document.querySelector('.mc-feedback')!.querySelector('[onerror], script')).toBeNull();
  });
});
