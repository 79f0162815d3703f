import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import type { Block } from '../editor/model/types';
import { generateExportPage, type ExportAssets, type ExportPageOptions } from './exportPage';
import { embedKatexFonts } from './exportAssets';

const katexDir = join(__dirname, '../../node_modules/katex/dist');
const ASSETS: ExportAssets = {
  katexCss: '.katex{font:normal 1.21em KaTeX_Main}',
  katexJs: readFileSync(join(katexDir, 'katex.min.js'), 'utf8'),
  autoRenderJs: readFileSync(join(katexDir, 'contrib/auto-render.min.js'), 'utf8'),
  fontFacesCss: '@font-face{font-family:"CMU Serif";src:url(data:font/woff2;base64,AAAA)}',
};

function page(blocks: Block[], options: ExportPageOptions = {}, title = 'Note') {
  const text = generateExportPage(blocks, title, ASSETS, options);
  return { text, doc: new DOMParser().parseFromString(text, 'text/html') };
}

const p = (id: number, content: string, extra: Partial<Block> = {}): Block => ({ id, type: 'paragraph', content, ...extra });
const breaker = (id: number, pageBreak: unknown): Block =>
  ({ id, type: 'divider', dividerStyle: 'page-breaker', pageBreak }) as unknown as Block;
const containers = (doc: Document) =>
  Array.from(doc.querySelectorAll('.note-container')).map((c) => ({
    newPage: c.classList.contains('html-new-page'),
    ids: Array.from(c.querySelectorAll('[id^="block-"]')).map((e) => e.id),
  }));

describe('sections split at page-break dividers', () => {
  it.each([
    ['html', { html: 'page', pdf: false }, [false, true]],
    ['html', { html: 'container', pdf: true }, [false, false]],
    ['html', { html: 'none', pdf: true }, [false]],
    ['pdf', { html: 'none', pdf: true }, [false, true]],
    ['pdf', { html: 'page', pdf: false }, [false]],
    ['html', undefined, [false]],
    ['pdf', 'yes', [false]],
  ] as const)('target %s with %j gives containers %j', (target, pageBreak, expected) => {
    const { doc } = page([p(1, 'a'), breaker(2, pageBreak), p(3, 'b')], { target });
    const found = containers(doc);
    expect(found.map((c) => c.newPage)).toEqual(expected);
    expect(found.flatMap((c) => c.ids)).toEqual(['block-1', 'block-3']);
    expect(doc.querySelector('.divider-page-breaker')).toBeNull();
  });

  it('drops a breaking divider that is the last block', () => {
    const { doc } = page([p(1, 'a'), breaker(2, { html: 'page', pdf: true })], { target: 'pdf' });
    expect(containers(doc)).toEqual([{ newPage: false, ids: ['block-1'] }]);
  });
});

describe('the contents tree', () => {
  const h = (id: number, level: string, text: string): Block => p(id, text, { heading: level });

  it('nests headings by level, depth-first through containers', () => {
    const blocks: Block[] = [
      h(1, 'h1', '<h1>Intro &amp; <em>aims</em></h1>'),
      { id: 2, type: 'theorem', title: 'T', children: [h(3, 'h3', '<h3>Deep</h3>')] },
      { id: 4, type: 'collapsible', title: 'C', children: [h(5, 'h2', '<p> </p><h2>Second</h2>')] },
      h(6, 'h2', '<h2>   </h2>'),
      h(7, 'h1', '<h1>Next</h1>'),
    ];
    const { doc } = page(blocks);
    const tree = (list: Element | null): unknown[] =>
      Array.from(list?.children ?? []).map((li) => {
        const a = li.querySelector(':scope > a')!;
        const sub = li.querySelector(':scope > ul');
        return sub ? [a.getAttribute('href'), a.className, a.textContent, tree(sub)] : [a.getAttribute('href'), a.className, a.textContent];
      });
    expect(tree(doc.querySelector('#nav-sidebar > #toc-list'))).toEqual([
      ['#block-1', 'nav-h1', 'Intro & aims', [['#block-3', 'nav-h3', 'Deep'], ['#block-5', 'nav-h2', 'Second']]],
      ['#block-7', 'nav-h1', 'Next'],
    ]);
    expect(doc.getElementById('block-5')).not.toBeNull();
  });

  it('says "No headings" when there are none', () => {
    const { doc } = page([p(1, '<p>plain</p>')]);
    expect(doc.querySelector('#nav-sidebar .toc-empty')?.textContent).toBe('No headings');
  });
});

describe('block kinds', () => {
  const quiz: Block = {
    id: 9,
    type: 'multiple-choice',
    title: 'Q?',
    content: '<p>body</p>',
    choices: [
      { id: 'choice-1', text: 'one', isCorrect: false, feedback: '' },
      { id: 'choice-2', text: 'two', isCorrect: true, feedback: '<p>Yes, $x$</p>' },
      ...Array.from({ length: 25 }, (_, i) => ({ id: `choice-x${i}`, text: `c${i}`, isCorrect: false, feedback: '' })),
    ],
  };

  it.each([
    ['html', '.multiple-choice-block .mc-question .mc-question-editor.mc-title', true],
    ['html', '.mc-choices.mc-options-container > .mc-choice.mc-option-box[data-letter="A"][data-correct="false"]', true],
    ['html', '.mc-feedback', true],
    ['pdf', '.mc-question-editor.mc-question-title', true],
    ['pdf', '.mc-options-container, .mc-feedback, [data-correct], [data-feedback]', false],
  ] as const)('a quiz for %s: %s present %s', (target, selector, present) => {
    const { doc } = page([quiz], { target });
    expect(doc.querySelector(`#block-9 ${selector}`) !== null).toBe(present);
  });

  it('writes quiz letters and feedback with their defaults', () => {
    const { doc } = page([quiz]);
    const boxes = Array.from(doc.querySelectorAll('.mc-option-box'));
    expect(boxes.map((b) => b.querySelector('.mc-choice-letter')!.textContent).slice(0, 2)).toEqual(['A', 'B']);
    expect(boxes[26].getAttribute('data-letter')).toBe('26');
    expect([boxes[0].getAttribute('data-feedback'), boxes[0].getAttribute('data-wrong-feedback')]).toEqual(['✅ Correct!', '❌ Incorrect. Try again!']);
    expect(boxes[1].getAttribute('data-feedback')).toBe('<p>Yes, $x$</p>');
  });

  it.each([
    ['html', false],
    ['pdf', true],
  ] as const)('a collapsible for %s is open: %s', (target, open) => {
    const { doc } = page([{ id: 4, type: 'collapsible', title: '  Proof  ', children: [p(5, 'inside')] }], { target });
    const container = doc.querySelector('#block-4 .collapsible-container')!;
    expect(container.classList.contains('open')).toBe(open);
    expect(container.querySelector('.collapsible-trigger .collapsible-title-text')!.textContent).toBe('Proof');
    expect(container.querySelector('.collapsible-content .collapsible-inner #block-5')).not.toBeNull();
  });

  it('writes GeoGebra as applet containers for html and as material links for pdf', () => {
    const blocks: Block[] = [
      { id: 1, type: 'geogebra', content: 'abc123' },
      { id: 2, type: 'theorem', title: 'T', children: [{ id: 3, type: 'geogebra', content: 'def456' }] },
    ];
    const html = page(blocks, { geogebraScriptUrl: 'https://www.geogebra.org/apps/deployggb.js' }).doc;
    expect(Array.from(html.querySelectorAll('.geogebra-container')).map((c) => [c.id, c.getAttribute('data-material-id')])).toEqual([
      ['geogebra-export-1', 'abc123'],
      ['geogebra-export-3', 'def456'],
    ]);
    expect(html.querySelector('.geogebra-reset-btn')?.getAttribute('data-geogebra-reset')).toBe('geogebra-export-1');
    expect(html.querySelector('script[src="https://www.geogebra.org/apps/deployggb.js"]')).not.toBeNull();
    const pdf = page(blocks, { target: 'pdf' }).doc;
    expect(pdf.querySelector('.geogebra-container')).toBeNull();
    expect(Array.from(pdf.querySelectorAll('.block.geogebra a')).map((a) => [a.getAttribute('href'), a.textContent])).toEqual([
      ['https://www.geogebra.org/m/abc123', 'https://www.geogebra.org/m/abc123'],
      ['https://www.geogebra.org/m/def456', 'https://www.geogebra.org/m/def456'],
    ]);
    expect(pdf.querySelector('script[src]')).toBeNull();
  });

  it.each([
    [{ id: 1, type: 'figure', content: 'data:image/png;base64,AAA', title: 'Cap', imageScale: 0.5 }, 'figure.block.figure > img.figure-image[src="data:image/png;base64,AAA"][data-scale="0.5"][alt="figure"] + figcaption.figure-caption'],
    [{ id: 1, type: 'figure', content: 'https://x.test/a.png' }, 'figure.block.figure > img[data-scale="1"]:only-child'],
    [{ id: 7, type: 'divider', dividerStyle: 'dotted' }, '#block-7 .block.divider > .divider-line.divider-dotted[aria-hidden="true"]'],
    [{ id: 7, type: 'divider' }, '#block-7 .divider-line.divider-break'],
    [{ id: 7, type: 'hint', title: ' Tip ', children: [] }, '.block.hint > .hint-title > svg.hint-icon + span.hint-title-text'],
    [{ id: 7, type: 'definition', title: 'Def', children: [p(8, 'x')] }, '.block.definition > .definition-title + div #block-8'],
    [{ id: 7, type: 'lemma', title: 'L' }, '.block.lemma > .lemma-title'],
  ] as const)('writes %j as %s', (block, selector) => {
    for (const target of ['html', 'pdf'] as const) {
      expect(page([block as unknown as Block], { target }).doc.querySelector(selector)).not.toBeNull();
    }
  });

  it.each([
    ['html', true],
    ['pdf', false],
  ] as const)('the save toolbar is on the %s page: %s', (target, present) => {
    expect(page([p(1, 'x')], { target }).doc.querySelector('#preview-toolbar #save-html-button') !== null).toBe(present);
  });

  it('writes the note settings and page order', () => {
    const { text, doc } = page([p(1, 'x')], { font: 'latex', skin: 'pop' });
    expect([doc.documentElement.dataset.skin, doc.documentElement.dataset.font, doc.documentElement.lang]).toEqual(['pop', 'latex', 'en']);
    expect(text.startsWith('<!DOCTYPE html>')).toBe(true);
    const order = ['<title>', '.katex{', '#nav-sidebar {', '@font-face {\n  font-family: "CMU Serif"', 'font-family:"CMU Serif";src:url(data:', '@page', 'id="nav-toggle"', 'class="note-container"', 'renderMathInElement', 'nav-collapse-btn\');'];
    const positions = order.map((piece) => text.indexOf(piece));
    expect(positions.every((pos) => pos >= 0)).toBe(true);
    expect([...positions].sort((a, b) => a - b)).toEqual(positions);
  });
});

describe('hostile notes', () => {
  const XSS = '"><script>window.pwned=1</script><img src=x onerror="window.pwned=1">';
  it.each([
    ['paragraph content', [p(1, XSS)]],
    ['theorem title', [{ id: 1, type: 'theorem', title: XSS, children: [] }]],
    ['collapsible title', [{ id: 1, type: 'collapsible', title: XSS, children: [] }]],
    ['figure source', [{ id: 1, type: 'figure', content: 'javascript:alert(1)//x.png', title: XSS }]],
    ['figure data source', [{ id: 1, type: 'figure', content: 'data:text/html,<script>alert(1)</script>.png' }]],
    ['GeoGebra material id', [{ id: 1, type: 'geogebra', content: XSS }]],
    ['block id', [{ id: '1" onclick="alert(1)', type: 'paragraph', content: 'x' }]],
    ['block type', [{ id: 1, type: 'x" onclick="alert(1)', title: 't' }]],
    ['divider style', [{ id: 1, type: 'divider', dividerStyle: 'x" onclick="alert(1)' }]],
    ['quiz title and body', [{ id: 1, type: 'multiple-choice', title: XSS, content: XSS, choices: [] }]],
    ['choice text', [{ id: 1, type: 'multiple-choice', choices: [{ id: 'c', text: XSS, isCorrect: true, feedback: '' }] }]],
    ['choice feedback', [{ id: 1, type: 'multiple-choice', choices: [{ id: 'c', text: 'a', isCorrect: true, feedback: '<img src=x onerror="window.pwned=1"><a href="javascript:alert(1)">x</a>' }] }]],
    ['formula', [p(1, '$\\href{javascript:window.pwned=1}{x}$ $\\url{javascript:alert(1)}$ $\\htmlData{onclick=x}{y}$')]],
  ])('a hostile %s adds no script, handler or script address', (_, blocks) => {
    for (const target of ['html', 'pdf'] as const) {
      const { doc } = page(blocks as unknown as Block[], { target });
      expect(Array.from(doc.querySelectorAll('script')).filter((s) => s.textContent!.includes('pwned'))).toEqual([]);
      // The print page arrives typeset: it carries no KaTeX script.
      expect(doc.querySelectorAll('script').length).toBe(target === 'html' ? 4 : 2);
      const all = Array.from(doc.querySelectorAll('*'));
      expect(all.flatMap((e) => e.getAttributeNames().filter((n) => n.startsWith('on')))).toEqual([]);
      expect(all.filter((e) => /^\s*(javascript|data:text)/i.test(e.getAttribute('src') ?? e.getAttribute('href') ?? ''))).toEqual([]);
      // Feedback is shown with innerHTML: what it holds must be clean too.
      for (const box of Array.from(doc.querySelectorAll('[data-feedback]'))) {
        const shown = new DOMParser().parseFromString(box.getAttribute('data-feedback')!, 'text/html');
        expect(shown.querySelector('script, [onerror], a[href^="javascript"]')).toBeNull();
      }
    }
  });

  it.each([
    ['</title><script>alert(1)</script>'],
    ['"><script>alert(1)</script>'],
    ['a & b\'s <notes>'],
  ])('keeps the name %s as the page title only', (title) => {
    const { doc } = page([p(1, 'x')], {}, title);
    expect(doc.title).toBe(title);
    expect(doc.querySelectorAll('script').length).toBe(4);
  });

  it('escapes skin and font values', () => {
    const { doc } = page([p(1, 'x')], { skin: '"><script>alert(1)</script>', font: "'x" });
    expect(doc.documentElement.dataset.skin).toBe('"><script>alert(1)</script>');
    expect(doc.querySelectorAll('script').length).toBe(4);
  });
});

describe('filling the page', () => {
  it('keeps "$&", "$\'" and the placeholder words of a note, and KaTeX byte for byte', () => {
    const text = "costs $& and $' and $$ and __KATEX_INLINE_CSS__ __KATEX_INLINE_JS__";
    const { text: out, doc } = page([p(1, `<p>${text}</p>`)], {}, "$& $'");
    expect(doc.querySelector('#block-1 p')!.textContent).toBe(text);
    expect(doc.title).toBe("$& $'");
    expect(out).toContain(ASSETS.katexJs);
    expect(out).toContain(ASSETS.autoRenderJs);
  });

  it('ends no inline script early', () => {
    const assets = { ...ASSETS, katexJs: 'var a = "</script><b>"; var b = "</SCRIPT>";' };
    const doc = new DOMParser().parseFromString(generateExportPage([p(1, 'x')], 'N', assets), 'text/html');
    expect(doc.querySelector('b')).toBeNull();
    expect(doc.querySelectorAll('script')[1].textContent).toContain('var a = "<\\/script><b>"; var b = "<\\/script>";');
  });

  it('embeds every KaTeX face as a WOFF2 data URI', () => {
    const css = readFileSync(join(katexDir, 'katex.min.css'), 'utf8');
    const faces = css.match(/@font-face/g)!.length;
    const fonts = new Map(
      Array.from(css.matchAll(/fonts\/(KaTeX_[A-Za-z0-9]+-[A-Za-z]+)\.woff2/g), (m) => [m[1], `data:font/woff2;base64,${m[1]}`] as const),
    );
    const embedded = embedKatexFonts(css, fonts);
    expect(faces).toBe(20);
    expect(embedded.match(/src:url\(data:font\/woff2;base64,KaTeX_[A-Za-z0-9]+-[A-Za-z]+\) format\("woff2"\)/g)).toHaveLength(20);
    expect(embedded).not.toMatch(/url\(fonts\//);
  });
});
