// The editor page from the keyboard in the real application: Tab reaches the
// header's and the side toolbar's buttons in page order, each with a visible
// ring; Enter runs them; the export menu answers arrows, Home, End, Escape
// and closes when Tab takes the focus away.

import { afterEach, describe, expect, it } from 'vitest';
import { Key } from 'webdriverio';
import { openNoteRoute, writeNote } from './editorPage';
import { launchApp, type AppDirs, type RunningApp } from './harness';
import { pageSettled } from './pageSignals';

let app: RunningApp | undefined;

afterEach(async () => {
  await app?.close();
  app = undefined;
});

const b = () => app!.browser;

interface Stop {
  name: string;
  ring: boolean;
}

/** The focused element's name (label, title or text) and whether it shows a focus ring. */
const focused = (): Promise<Stop> =>
  b().execute(() => {
    const el = document.activeElement as HTMLElement | null;
    if (!el || el === document.body) return { name: 'body', ring: false };
    const style = getComputedStyle(el);
    const name = el.getAttribute('aria-label') ?? el.getAttribute('title') ?? el.textContent?.trim() ?? el.tagName;
    return { name, ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 1 };
  });

const focusIs = async (expected: string) =>
  b().waitUntil(async () => (await focused()).name === expected, {
    timeoutMsg: `the focus never reached ${expected}; it is on ${(await focused()).name}`,
  });

const blockCount = () => b().execute(() => document.querySelectorAll('.note-container > [data-block-id]').length);

async function focusByName(name: string) {
  await b().execute((n: string) => {
    const all = [...document.querySelectorAll<HTMLElement>('button, [role="button"]')];
    all.find((e) => (e.getAttribute('aria-label') ?? e.getAttribute('title') ?? e.textContent?.trim()) === n)!.focus();
  }, name);
  await focusIs(name);
}

describe('editor page from the keyboard', () => {
  it('tabs through header and toolbar with a ring on every stop, and runs them and the export menu from the keyboard', async () => {
    let fileId = '';
    app = await launchApp({
      prepare: (dirs: AppDirs) => {
        fileId = writeNote(dirs, 'Keys', [{ id: 1, type: 'paragraph', title: '', content: '<p>One</p>', heading: 'paragraph', children: null }]).fileId;
      },
    });
    await openNoteRoute(b(), fileId);
    await b().$('.tool-block.paragraph').waitForExist();
    await pageSettled(b());

    await b().execute(() => (document.activeElement as HTMLElement | null)?.blur());
    const stops: Stop[] = [];
    for (let i = 0; i < 40 && stops.at(-1)?.name !== 'Collapsible'; i++) {
      await b().keys(Key.Tab);
      stops.push(await focused());
    }
    const names = stops.map((s) => s.name);
    // Undo and redo are disabled in a fresh note, so no stops.
    expect(names.slice(0, 6)).toEqual(['Back to Dashboard', 'Previous Page', 'Rename Keys', 'Export', 'Profile', 'Settings']);
    expect(names).toEqual(expect.arrayContaining(['Toggle contents', 'Toggle toolbar', 'Blocks', 'Format', 'Paragraph', 'Multiple Choice']));
    expect(names.indexOf('Toggle toolbar')).toBeLessThan(names.indexOf('Paragraph'));
    expect(stops.filter((s) => !s.ring)).toEqual([]);

    // The export menu.
    await focusByName('Export');
    await b().keys(Key.Enter);
    await focusIs('Export To HTML');
    const steps: [string, string][] = [
      [Key.ArrowDown, 'Export to PDF'],
      [Key.End, 'Export .mathloom'],
      [Key.ArrowDown, 'Export To HTML'],
      [Key.ArrowUp, 'Export .mathloom'],
      [Key.Home, 'Export To HTML'],
    ];
    for (const [key, expected] of steps) {
      await b().keys(key);
      await focusIs(expected);
    }
    await b().keys(Key.Escape);
    await b().$('.export-menu').waitForExist({ reverse: true });
    await focusIs('Export');
    await b().keys(Key.Enter);
    await focusIs('Export To HTML');
    await b().keys(Key.Tab);
    await b().$('.export-menu').waitForExist({ reverse: true });

    // A palette entry adds its block; the title renames; the logo goes back.
    await focusByName('Paragraph');
    await b().keys(Key.Enter);
    await b().waitUntil(async () => (await blockCount()) === 2, { timeoutMsg: 'Enter on "Paragraph" added no block' });
    await focusByName('Rename Keys');
    await b().keys(Key.Enter);
    await b().$('.app-title-input').waitForDisplayed();
    expect(await b().$('.app-title-input').getValue()).toBe('Keys');
    await b().keys(Key.Escape);
    await b().$('.app-title-input').waitForExist({ reverse: true });
    await focusByName('Back to Dashboard');
    await b().keys(Key.Enter);
    await b().$('.note-card').waitForExist();
  });
});
