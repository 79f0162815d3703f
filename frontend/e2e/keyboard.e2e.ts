// The dashboard from the keyboard in the real application: dialogs keep the
// focus and give it back, destructive confirmations start on Cancel, card
// menus answer menu keys, close when the focus leaves and stay inside the
// window near its bottom; a right-click opens a card's menu at the pointer.

import { afterEach, describe, expect, it } from 'vitest';
import { Key } from 'webdriverio';
import { launchApp, type AppDirs, type RunningApp } from './harness';
import { headless } from './libraryFixture';
import { pageSettled } from './pageSignals';
import { waitForGone } from './waitFor';

let app: RunningApp | undefined;

afterEach(async () => {
  await app?.close();
  app = undefined;
});

const b = () => app!.browser;

async function start(noteNames: string[]) {
  app = await launchApp({
    prepare: (dirs: AppDirs) => {
      for (const name of noteNames) headless(dirs, 'CreateFile', [name, null]);
    },
  });
  await b().$('.note-card').waitForExist();
}

/** What has the focus: a card's name, a menu item's or button's text, "input", or the tag. */
const focused = () =>
  b().execute(() => {
    const el = document.activeElement as HTMLElement | null;
    if (!el) return 'none';
    if (el.classList.contains('card')) return `card ${el.querySelector('.card-name')?.textContent}`;
    if (el.tagName === 'INPUT') return 'input';
    if (el.tagName === 'BUTTON') return `button ${el.getAttribute('aria-label') ?? el.textContent?.trim()}`;
    return el.tagName.toLowerCase();
  });

const focusIs = async (expected: string) =>
  b().waitUntil(async () => (await focused()) === expected, {
    timeoutMsg: `the focus never reached ${expected}; it is on ${await focused()}`,
  });

const insideDialog = () =>
  b().execute(() => !!document.activeElement?.closest('[role="dialog"]'));

/** A right-click (press and release of the secondary button) at a point of the window. */
async function rightClickAt(point: { x: number; y: number }) {
  await b()
    .action('pointer', { parameters: { pointerType: 'mouse' } })
    .move({ origin: 'viewport', x: point.x, y: point.y })
    .down({ button: 2 })
    .up({ button: 2 })
    .perform();
}

/** A point inside the named card, at fractions of its width and height, in whole pixels. */
const pointInCard = (name: string, fx: number, fy: number) =>
  b().execute(
    (n, x, y) => {
      const card = [...document.querySelectorAll<HTMLElement>('.card')].find((c) => c.querySelector('.card-name')?.textContent === n)!;
      const r = card.getBoundingClientRect();
      return { x: Math.round(r.left + r.width * x), y: Math.round(r.top + r.height * y) };
    },
    name,
    fx,
    fy,
  );

/** The open menu: whose card it is, its items, its box and the visible area's bottom. */
const openMenu = () =>
  b().execute(() => {
    const menus = [...document.querySelectorAll('[role="menu"]')];
    const box = menus[0]?.getBoundingClientRect();
    const main = document.querySelector('.dashboard-main')!.getBoundingClientRect();
    return {
      count: menus.length,
      card: menus[0]?.closest('.card')?.querySelector('.card-name')?.textContent ?? null,
      items: [...(menus[0]?.querySelectorAll('[role="menuitem"]') ?? [])].map((item) => item.textContent),
      box: box ? { left: box.left, top: box.top, right: box.right, bottom: box.bottom } : null,
      visibleBottom: Math.min(main.bottom, window.innerHeight),
      route: location.hash,
    };
  });

async function focusCard(name: string) {
  await b().execute((n) => {
    const card = [...document.querySelectorAll<HTMLElement>('.note-card')].find((c) => c.querySelector('.card-name')?.textContent === n);
    card!.focus();
  }, name);
  await focusIs(`card ${name}`);
}

describe('dashboard from the keyboard', () => {
  it('moves through a card menu with its keys, closes it with Escape, and keeps Tab inside the dialog it opens', async () => {
    await start(['Alpha']);
    await focusCard('Alpha');
    await b().keys([Key.Shift, Key.F10]);
    await focusIs('button Rename');
    const steps: [string, string][] = [
      [Key.ArrowDown, 'button Duplicate'],
      [Key.ArrowDown, 'button Delete'],
      [Key.ArrowDown, 'button Rename'],
      [Key.ArrowUp, 'button Delete'],
      [Key.Home, 'button Rename'],
      [Key.End, 'button Delete'],
    ];
    for (const [key, expected] of steps) {
      await b().keys(key);
      await focusIs(expected);
    }
    await b().keys(Key.Escape);
    await waitForGone(b(), '[role="menu"]');
    await focusIs('card Alpha');

    await b().keys([Key.Shift, Key.F10]);
    await focusIs('button Rename');
    await b().keys(Key.Enter);
    await b().$('[role="dialog"] input').waitForDisplayed();
    await focusIs('input');
    // The default text is selected, so typing replaces it.
    expect(
      await b().execute(() => {
        const input = document.querySelector<HTMLInputElement>('[role="dialog"] input')!;
        return [input.value, input.selectionStart, input.selectionEnd];
      }),
    ).toEqual(['Alpha', 0, 5]);

    const seen: string[] = [];
    for (let i = 0; i < 4; i++) {
      await b().keys(Key.Tab);
      expect(await insideDialog()).toBe(true);
      seen.push(await focused());
    }
    expect(seen).toEqual(['button Cancel', 'button OK', 'input', 'button Cancel']);
    await b().keys([Key.Shift, Key.Tab]);
    await focusIs('input');

    await b().keys(Key.Escape);
    await waitForGone(b(), '[role="dialog"]');
    await focusIs('card Alpha');
  });

  it('cancels a fresh delete confirmation on Enter', async () => {
    await start(['Keep me']);
    await focusCard('Keep me');
    await b().keys([Key.Shift, Key.F10]);
    await focusIs('button Rename');
    await b().keys(Key.End);
    await b().keys(Key.Enter);
    await b().$('[role="dialog"]').waitForDisplayed();
    await focusIs('button Cancel');
    await b().keys(Key.Enter);
    await waitForGone(b(), '[role="dialog"]');
    await focusIs('card Keep me');
    const files = (await app!.call<{ files: { name: string }[] }>('GetLibrary')).files;
    expect(files.map((f) => f.name)).toEqual(['Keep me']);
  });

  it('opens a card menu upward near the bottom of the window and closes it when the focus moves on', async () => {
    await start(Array.from({ length: 24 }, (_, i) => `Note ${String(i + 1).padStart(2, '0')}`));
    // The grid draws the rows near the view: scroll to the end until the last card is drawn there.
    const last = 'Note 24';
    await b().waitUntil(async () =>
      b().execute((name) => {
        const main = document.querySelector('.dashboard-main')!;
        main.scrollTop = main.scrollHeight;
        return [...document.querySelectorAll('.note-card .card-name')].some((e) => e.textContent === name);
      }, last),
    );
    await pageSettled(b());
    await focusCard(last);
    await b().keys([Key.Shift, Key.F10]);
    await focusIs('button Rename');
    const placement = await b().execute(() => {
      const menu = document.querySelector('[role="menu"]')!.getBoundingClientRect();
      const main = document.querySelector('.dashboard-main')!.getBoundingClientRect();
      const card = document.querySelector('[role="menu"]')!.closest('.card')!.getBoundingClientRect();
      return { menuTop: menu.top, menuBottom: menu.bottom, visibleBottom: Math.min(main.bottom, window.innerHeight), cardBottom: card.bottom };
    });
    // The card reaches the bottom of the area, so a menu dropping down from its corner would be cut off.
    expect(placement.cardBottom).toBeGreaterThan(placement.visibleBottom - 120);
    expect(placement.menuBottom).toBeLessThanOrEqual(placement.visibleBottom);
    expect(placement.menuTop).toBeGreaterThanOrEqual(0);

    await b().keys(Key.Tab);
    await waitForGone(b(), '[role="menu"]');

    // Right-clicked at the bottom of the visible area, the menu opens upward from the pointer.
    const point = await b().execute((name) => {
      const card = [...document.querySelectorAll('.note-card')].find((c) => c.querySelector('.card-name')?.textContent === name)!;
      const r = card.getBoundingClientRect();
      const bottom = Math.min(document.querySelector('.dashboard-main')!.getBoundingClientRect().bottom, window.innerHeight);
      return { x: Math.round(r.left + r.width * 0.3), y: Math.round(Math.min(r.bottom, bottom) - 12) };
    }, last);
    await rightClickAt(point);
    await focusIs('button Rename');
    const menu = await openMenu();
    expect(menu.card).toBe(last);
    expect(menu.box!.bottom).toBeLessThanOrEqual(menu.visibleBottom);
    expect(Math.abs(menu.box!.bottom - point.y)).toBeLessThanOrEqual(2);
    expect(Math.abs(menu.box!.left - point.x)).toBeLessThanOrEqual(2);
  });

  it('opens a card menu at the pointer on a right-click without opening the note, and gives the focus back to the card', async () => {
    await start(['Alpha', 'Beta']);
    await b().waitUntil(async () => (await b().$$('.note-card').length) === 2);
    await pageSettled(b());
    for (const [name, fx, fy] of [
      ['Alpha', 0.5, 0.6],
      ['Beta', 0.2, 0.3],
    ] as const) {
      const point = await pointInCard(name, fx, fy);
      await rightClickAt(point);
      await focusIs('button Rename');
      // Whatever the release of the press set going has happened by now: the menu is still open, the note not opened.
      await pageSettled(b());
      const menu = await openMenu();
      expect({ count: menu.count, card: menu.card, items: menu.items, route: menu.route }).toEqual({
        count: 1,
        card: name,
        items: ['Rename', 'Duplicate', 'Delete'],
        route: expect.not.stringContaining('/note/'),
      });
      expect(Math.abs(menu.box!.left - point.x)).toBeLessThanOrEqual(2);
      expect(Math.abs(menu.box!.top - point.y)).toBeLessThanOrEqual(2);
      expect(await focused()).toBe('button Rename');
      await b().keys(Key.ArrowDown);
      await focusIs('button Duplicate');
      await b().keys(Key.Escape);
      await waitForGone(b(), '[role="menu"]');
      await focusIs(`card ${name}`);
    }

    // After a right press, the keyboard still chooses an item.
    await rightClickAt(await pointInCard('Beta', 0.5, 0.5));
    await focusIs('button Rename');
    await b().keys(Key.Enter);
    await b().$('[role="dialog"] input').waitForDisplayed();
    expect(await b().$('[role="dialog"] input').getValue()).toBe('Beta');
  });

  it('answers Ctrl+N, Ctrl+Shift+N and Ctrl+F, clears the search on Escape, and tabs through toolbar, tree and one stop per card', async () => {
    await start(['Alpha', 'Beta']);
    await b().keys([Key.Ctrl, 'n']);
    await b().waitUntil(async () => (await b().$('[role="dialog"] h2').getText()) === 'New File');
    await b().keys(Key.Escape);
    await waitForGone(b(), '[role="dialog"]');
    await b().keys([Key.Ctrl, Key.Shift, 'n']);
    await b().waitUntil(async () => (await b().$('[role="dialog"] h2').getText()) === 'New Folder');
    await b().keys(Key.Escape);
    await waitForGone(b(), '[role="dialog"]');

    await b().keys([Key.Ctrl, 'f']);
    await focusIs('input');
    await b().keys('q');
    await b().keys('q');
    await b().waitUntil(async () => (await b().$('.card-grid-empty').getText()) === 'No results for "qq"', {
      timeoutMsg: `the search never ran; the field holds ${JSON.stringify(await b().$('.search-input').getValue())}`,
    });
    await b().keys(Key.Escape);
    await b().waitUntil(async () => (await b().$$('.note-card').length) === 2);
    expect(await b().$('.search-input').getValue()).toBe('');
    await focusIs('input');

    await b().execute(() => (document.activeElement as HTMLElement).blur());
    const stops: string[] = [];
    for (let i = 0; i < 24 && !stops.includes('card Beta'); i++) {
      await b().keys(Key.Tab);
      stops.push(await focused());
    }
    expect(stops.slice(0, 6)).toEqual(['button New note', 'button New folder', 'button Import', 'button Profile', 'button Settings', 'button My Notes']);
    // The menu buttons are no stops of their own: from one card straight to the next.
    expect(stops.slice(-2), `the stops were ${stops.join(', ')}`).toEqual(['card Alpha', 'card Beta']);
  });

  it('shows no engine context menu on the dashboard: a right-click is taken by the page', async () => {
    await start(['Alpha']);
    await b().execute(() => {
      const w = window as unknown as { menus: boolean[] };
      w.menus = [];
      // Registered last on the window, so it sees the event after every handler of the page.
      window.addEventListener('contextmenu', (event) => w.menus.push(event.defaultPrevented));
    });
    for (const selector of ['.dashboard-header', '.folder-tree-heading', '.note-card .card-name']) {
      await b().$(selector).click({ button: 'right' });
    }
    await b().waitUntil(async () => (await b().execute(() => (window as unknown as { menus: boolean[] }).menus.length)) === 3);
    expect(await b().execute(() => (window as unknown as { menus: boolean[] }).menus)).toEqual([true, true, true]);
    // The right-click on the card did not open its note.
    expect(await b().execute(() => location.hash)).not.toContain('/note/');
  });
});
