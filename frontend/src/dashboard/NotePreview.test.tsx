import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { NotePreview } from './NotePreview';
import { cachedPreview, clearPreviewCache, keepPreview, PREVIEW_CACHE_ENTRIES, PREVIEW_CACHE_MARKUP } from './previewCache';
import { cleanup, nextFrame, render, waitUntil } from '../testing/render';

afterEach(async () => {
  await cleanup();
  vi.unstubAllGlobals();
  clearPreviewCache();
});

const hostile = [
  '<p>Intro $x^2$</p>',
  '<img src=x onerror="window.__ran = 1">',
  '<script>window.__ran = 2</script>',
  '<a href="javascript:window.__ran = 3">link</a>',
  '<svg><a xlink:href="javascript:window.__ran = 4"><text>t</text></a></svg>',
  '<iframe src="javascript:window.__ran = 5"></iframe>',
  '<div onclick="window.__ran = 6" style="color: red">styled</div>',
  '<form action="javascript:window.__ran = 7"><button>go</button></form>',
].join('');

/** Previews are typeset in a later slice: waits for this one's. */
const typeset = (preview: Element) => waitUntil(() => preview.hasChildNodes(), 'the preview was typeset');

describe('NotePreview', () => {
  it('removes every script, handler and script-running address and keeps the text', async () => {
    const { container } = await render(<NotePreview html={hostile} />);
    const preview = container.querySelector('.note-card-preview')!;
    await typeset(preview);
    expect(preview.querySelector('script, iframe')).toBeNull();
    for (const element of preview.querySelectorAll('*')) {
      for (const attribute of element.attributes) {
        expect(attribute.name.startsWith('on'), `${element.tagName} ${attribute.name}`).toBe(false);
        expect(attribute.value.replace(/\s/g, '').toLowerCase()).not.toContain('javascript:');
      }
    }
    preview.querySelectorAll('a, div, button').forEach((el) => el.dispatchEvent(new MouseEvent('click', { bubbles: true })));
    expect((window as { __ran?: number }).__ran).toBeUndefined();
    expect(preview.textContent).toContain('Intro');
    expect(preview.textContent).toContain('styled');
    expect(preview.querySelector('img')).not.toBeNull();
  });

  it('keeps an escaped dollar as text', async () => {
    const { container } = await render(<NotePreview html={'<p>Price \\$5 and $x^2$</p>'} />);
    const preview = container.querySelector('.note-card-preview')!;
    await typeset(preview);
    expect(preview.querySelectorAll('.katex')).toHaveLength(1);
    expect(preview.textContent).toMatch(/^Price \$5 and /);
  });

  it('typesets "$" and "$$" formulas inline, without a MathML copy, and draws a broken formula in red in place', async () => {
    const { container } = await render(<NotePreview html={'<p>$a$ and $$b$$ then $\\frac{1}$ end</p>'} />);
    const preview = container.querySelector('.note-card-preview')!;
    await typeset(preview);
    expect(preview.querySelectorAll('.katex')).toHaveLength(2);
    expect(preview.querySelector('.katex-display')).toBeNull();
    // A card's contents are not read out; the copy would only add markup to lay out.
    expect(preview.querySelector('math, .katex-mathml')).toBeNull();
    const error = preview.querySelector<HTMLElement>('.katex-error')!;
    expect(error.textContent).toBe('\\frac{1}');
    expect(error.style.color).toBe('rgb(239, 68, 68)');
    expect(preview.textContent).toContain('end');
  });

  it('does the work only once the preview comes into view', async () => {
    const observed: Element[] = [];
    let notify!: (entries: { target: Element; isIntersecting: boolean }[]) => void;
    vi.stubGlobal(
      'IntersectionObserver',
      class {
        constructor(callback: typeof notify) {
          notify = callback;
        }
        observe(element: Element) {
          observed.push(element);
        }
        unobserve() {}
        disconnect() {}
      },
    );
    const { container } = await render(<NotePreview html="<p>$y$</p>" />);
    const preview = container.querySelector('.note-card-preview')!;
    expect(observed).toContain(preview);
    expect(preview.childNodes).toHaveLength(0);
    await act(async () => notify([{ target: preview, isIntersecting: false }]));
    expect(preview.childNodes).toHaveLength(0);
    await act(async () => notify([{ target: preview, isIntersecting: true }]));
    await typeset(preview);
    expect(preview.querySelector('.katex')).not.toBeNull();
  });

  it('starts watching for coming into view only once the page stops scrolling, and not at all when gone before', async () => {
    const observed: Element[] = [];
    vi.stubGlobal(
      'IntersectionObserver',
      class {
        observe(element: Element) {
          observed.push(element);
        }
        unobserve() {}
        disconnect() {}
      },
    );
    // A fresh module, so that its observer is made from the class above.
    vi.resetModules();
    const { NotePreview: Preview } = await import('./NotePreview');
    const scrolling = setInterval(() => document.dispatchEvent(new Event('scroll')), 1);
    let stays: Element;
    try {
      document.dispatchEvent(new Event('scroll'));
      const flownPast = await render(<Preview html="<p>$a$</p>" />);
      const kept = await render(<Preview html="<p>$b$</p>" />);
      stays = kept.container.querySelector('.note-card-preview')!;
      for (let frame = 0; frame < 3; frame++) await nextFrame();
      await flownPast.unmount();
      expect(observed).toEqual([]);
    } finally {
      clearInterval(scrolling);
    }
    await waitUntil(() => observed.length > 0, 'the preview still drawn was watched once the scrolling stopped');
    expect(observed).toEqual([stays]);
  });

  it('shows a preview typeset before from the cache, keeps what it typesets, and typesets a changed one anew', async () => {
    const kept = document.createElement('div');
    kept.innerHTML = '<span class="katex">kept copy</span>';
    keepPreview('<p>$a^2$</p>', kept);
    const again = await render(<NotePreview html="<p>$a^2$</p>" />);
    await typeset(again.container.querySelector('.note-card-preview')!);
    expect(again.container.querySelector('.note-card-preview')!.textContent).toBe('kept copy');

    const changed = await render(<NotePreview html="<p>$b^2$ changed</p>" />);
    const preview = changed.container.querySelector('.note-card-preview')!;
    await typeset(preview);
    expect(preview.querySelector('.katex')).not.toBeNull();
    expect(cachedPreview('<p>$b^2$ changed</p>')!.textContent).toBe(preview.textContent);
  });

  it('typesets only the beginning a card can show', async () => {
    const paragraphs = Array.from({ length: 40 }, (_, i) => `<p>Paragraph ${i} with $x_{${i}}$ and some words to fill a line</p>`);
    const { container } = await render(<NotePreview html={paragraphs.join('')} />);
    const preview = container.querySelector('.note-card-preview')!;
    await typeset(preview);
    expect(preview.textContent).toMatch(/^Paragraph 0 with/);
    const shown = preview.querySelectorAll('p').length;
    expect(shown).toBeGreaterThan(3);
    expect(shown).toBeLessThan(40);
    expect(preview.querySelectorAll('.katex')).toHaveLength(shown);
  });
});

describe('previewCache', () => {
  it('hands out copies and forgets the least recently used entry once full', () => {
    const typeset = (text: string) => {
      const element = document.createElement('div');
      element.innerHTML = `<span class="katex">${text}</span>`;
      return element;
    };
    keepPreview('oldest', typeset('0'));
    for (let i = 1; i < PREVIEW_CACHE_ENTRIES; i++) keepPreview(`html ${i}`, typeset(String(i)));
    // Using the oldest makes it the youngest: the next one to go is "html 1".
    const copy = cachedPreview('oldest')!;
    expect(copy.textContent).toBe('0');
    copy.firstChild!.textContent = 'changed by its card';
    keepPreview('one more', typeset('x'));
    expect(cachedPreview('oldest')!.textContent).toBe('0');
    expect(cachedPreview('html 1')).toBeNull();
    expect(cachedPreview('html 2')!.textContent).toBe('2');
  });

  it('forgets the least recently used previews once their typeset markup passes the budget', () => {
    const large = (text: string) => {
      const element = document.createElement('div');
      // A third of the budget each: three fit, a fourth pushes the oldest out.
      element.innerHTML = `<span class="katex">${text}${'x'.repeat(PREVIEW_CACHE_MARKUP / 3 - 40)}</span>`;
      return element;
    };
    for (const name of ['a', 'b', 'c']) keepPreview(name, large(name));
    expect(cachedPreview('a')).not.toBeNull();
    keepPreview('d', large('d'));
    expect(cachedPreview('b')).toBeNull();
    for (const name of ['a', 'c', 'd']) expect(cachedPreview(name)!.textContent!.startsWith(name)).toBe(true);
  });
});
