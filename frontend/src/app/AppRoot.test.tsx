import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../bridge/testing';
import { AppRoot } from './AppRoot';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let container: HTMLDivElement;
let root: Root;
let bridge: FakeBridge;

async function render(node: ReactNode) {
  await act(async () => root.render(node));
}

// Once the first screen is up the root fetches the editor page's code ahead;
// here that is done outside the tests' time limits, so no test waits for it.
beforeAll(() => import('../editor/page/EditorPage'), 60_000);

beforeEach(() => {
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
  bridge = installFakeBridge({
    GetAppVersion: () => ({ success: true, version: '4.5.6', platform: 'linux', arch: 'amd64' }),
    GetPreferences: () => ({ success: true, colorHistory: [], defaultSkin: 'formal', defaultFont: 'serif' }),
    GetLibrary: () => ({ success: true, folders: [{ id: 'f-1', name: 'Algebra', parentId: null }], files: [] }),
  });
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
  window.location.hash = '';
});

/** Resolves in the task after the next frame. */
const nextFrame = () => act(() => new Promise<void>((done) => requestAnimationFrame(() => setTimeout(done, 0))));

describe('the first screen', () => {
  it('is reported to the shell once, after the library has loaded and that frame was painted', async () => {
    let answerLibrary = () => {};
    bridge.handlers.GetLibrary = () =>
      new Promise((resolve) => (answerLibrary = () => resolve({ success: true, folders: [], files: [] })));
    window.location.hash = '#/';
    await render(<AppRoot />);
    await nextFrame();
    expect(bridge.callsOf('TestFirstScreenPainted')).toEqual([]);

    await act(async () => answerLibrary());
    await vi.waitFor(() => expect(bridge.callsOf('TestFirstScreenPainted')).toHaveLength(1));
    const [[timings]] = bridge.callsOf('TestFirstScreenPainted') as [[{ timeOrigin: number; marks: Record<string, number> }]];
    expect(timings.timeOrigin).toBe(performance.timeOrigin);
    const { marks } = timings;
    expect(marks['first render']).toBeLessThanOrEqual(marks['first screen committed']);
    expect(marks['first screen committed']).toBeLessThanOrEqual(marks['first screen painted']);

    // A later reload of the library is no new first screen.
    await nextFrame();
    await nextFrame();
    expect(bridge.callsOf('TestFirstScreenPainted')).toHaveLength(1);
  });
});

describe('AppRoot routes', () => {
  it.each([
    ['#/', 'My Notes'],
    ['#/folder/f-1', 'My Notes/Algebra'],
  ])('shows the library dashboard at %s', async (hash, breadcrumb) => {
    window.location.hash = hash;
    await render(<AppRoot />);
    await act(async () => {});
    expect(container.querySelector('.dashboard .breadcrumb')?.textContent).toBe(breadcrumb);
  });

  it.each(['#/nowhere', '#/note', '#/folder/a/b'])('shows "Page not found" at %s, linking back to #/', async (hash) => {
    window.location.hash = hash;
    await render(<AppRoot />);
    expect(container.querySelector('h1')?.textContent).toBe('Page not found');
    const link = [...container.querySelectorAll('a')].find((a) => a.textContent === 'Back to Dashboard');
    expect(link?.getAttribute('href')).toBe('#/');
  });

  describe('the rich-text test route', () => {
    const hash = `#/test/richtext?value=${encodeURIComponent('<p>seed text</p>')}`;
    // The test pages (and the editor code they use) are loaded on demand:
    // fetched here, outside the tests' time limit, so the render need not wait.
    beforeAll(() => import('../testPages/TestPages'), 60_000);
    afterEach(() => {
      delete (navigator as { webdriver?: boolean }).webdriver;
    });

    it.each([
      ['not driven by automation', undefined],
      ['navigator.webdriver is false', false],
    ])('shows "Page not found" when %s', async (_, webdriver) => {
      if (webdriver !== undefined) Object.defineProperty(navigator, 'webdriver', { configurable: true, value: webdriver });
      window.location.hash = hash;
      await render(<AppRoot />);
      await act(async () => {});
      expect(container.querySelector('h1')?.textContent).toBe('Page not found');
      expect(container.querySelector('.rich-text-field')).toBeNull();
      expect('typesetBench' in window).toBe(false);
    });

    it('shows a field holding the "value" parameter under automation', async () => {
      Object.defineProperty(navigator, 'webdriver', { configurable: true, value: true });
      window.location.hash = hash;
      await render(<AppRoot />);
      await vi.waitFor(async () => {
        await act(async () => {});
        expect(container.querySelector('.rich-text-field')).not.toBeNull();
      });
      expect(container.querySelector('.playground-html')?.textContent).toBe('<p>seed text</p>');
      expect(container.querySelector('h1')).toBeNull();
      expect('typesetBench' in window).toBe(true);
    });
  });
});
