import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { NotePreview } from './NotePreview';
import { cleanup, render, waitUntil } from '../testing/render';

afterEach(async () => {
  await cleanup();
  vi.unstubAllGlobals();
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

  it('typesets "$" and "$$" formulas inline and draws a broken formula in red in place', async () => {
    const { container } = await render(<NotePreview html={'<p>$a$ and $$b$$ then $\\frac{1}$ end</p>'} />);
    const preview = container.querySelector('.note-card-preview')!;
    await typeset(preview);
    expect(preview.querySelectorAll('.katex')).toHaveLength(2);
    expect(preview.querySelector('.katex-display')).toBeNull();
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
});
