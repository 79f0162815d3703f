// The editor page from the keyboard in the real application: Tab goes through
// header, side toolbar, contents and canvas in that order, each stop with a
// visible ring and in sight; Enter and Space run them; the block palette is
// one stop moved through with arrows; the export menu answers arrows, Home,
// End, Escape and closes when Tab takes the focus away; the zoom controls
// stay while they have the focus.

import { afterEach, describe, expect, it } from 'vitest';
import { Key } from 'webdriverio';
import { openNoteRoute, writeNote } from './editorPage';
import { launchApp, type AppDirs, type RunningApp } from './harness';
import { pageSettled } from './pageSignals';
import { waitForGone } from './waitFor';
import { TOP_LEVEL_BLOCKS } from '../src/editor/page/standInRuns';

let app: RunningApp | undefined;

afterEach(async () => {
  await app?.close();
  app = undefined;
});

const b = () => app!.browser;

interface Stop {
  name: string;
  ring: boolean;
  /** The element's opacity with its ancestors': 1 once it is fully in sight. */
  opacity: number;
}

/** The focused element's name (label, title or text), whether it shows a focus ring, and how much of it is seen. */
const focused = (): Promise<Stop> =>
  b().execute(() => {
    const el = document.activeElement as HTMLElement | null;
    if (!el || el === document.body) return { name: 'body', ring: false, opacity: 0 };
    const style = getComputedStyle(el);
    const name = el.getAttribute('aria-label') ?? el.getAttribute('title') ?? el.textContent?.trim() ?? el.tagName;
    let opacity = 1;
    for (let at: Element | null = el; at; at = at.parentElement) opacity *= parseFloat(getComputedStyle(at).opacity);
    return { name, ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 1, opacity };
  });

/** Tab until the stop named `last`; every stop must come into sight (controls shown only while focused fade in). */
async function tabUntil(last: string, limit = 60): Promise<Stop[]> {
  const stops: Stop[] = [];
  for (let i = 0; i < limit && stops.at(-1)?.name !== last; i++) {
    await b().keys(Key.Tab);
    await b().waitUntil(async () => (await focused()).opacity === 1, {
      timeout: 3000,
      timeoutMsg: `the stop after ${stops.at(-1)?.name} is not in sight: ${JSON.stringify(await focused())}`,
    });
    stops.push(await focused());
  }
  return stops;
}

/** Whether `names` holds each of `expected` in this order. */
function inOrder(names: string[], expected: string[]): boolean {
  let from = 0;
  for (const name of expected) {
    const at = names.indexOf(name, from);
    if (at < 0) return false;
    from = at + 1;
  }
  return true;
}

const focusIs = async (expected: string) =>
  b().waitUntil(async () => (await focused()).name === expected, {
    timeoutMsg: `the focus never reached ${expected}; it is on ${(await focused()).name}`,
  });

const blockCount = () => b().execute((query: string) => document.querySelectorAll(query).length, TOP_LEVEL_BLOCKS);

async function focusByName(name: string) {
  await b().execute((n: string) => {
    const all = [...document.querySelectorAll<HTMLElement>('button, [role="button"]')];
    all.find((e) => (e.getAttribute('aria-label') ?? e.getAttribute('title') ?? e.textContent?.trim()) === n)!.focus();
  }, name);
  await focusIs(name);
}

describe('editor page from the keyboard', () => {
  it('tabs through header, toolbar, contents and canvas with a ring on every stop, and runs them and the export menu from the keyboard', async () => {
    let fileId = '';
    app = await launchApp({
      prepare: (dirs: AppDirs) => {
        fileId = writeNote(dirs, 'Keys', [
          { id: 1, type: 'paragraph', title: '', content: '<p>Chapter</p>', heading: 'h1', children: null },
          { id: 2, type: 'paragraph', title: '', content: '<p>One</p>', heading: 'paragraph', children: null },
        ]).fileId;
      },
    });
    await openNoteRoute(b(), fileId);
    await b().$('.tool-block.paragraph').waitForExist();
    await b().$('.toc-link').waitForExist();
    await pageSettled(b());

    await b().execute(() => (document.activeElement as HTMLElement | null)?.blur());
    const stops = await tabUntil('Reset zoom (Ctrl+0)');
    const names = stops.map((s) => s.name);
    // Undo and redo are disabled in a fresh note, so no stops.
    expect(names.slice(0, 6)).toEqual(['Back to Dashboard', 'Previous Page', 'Rename Keys', 'Export', 'Profile', 'Settings']);
    expect(names.slice(6), `the stops were ${names.join(', ')}`).toEqual([
      'Toggle toolbar',
      'Blocks',
      'Format',
      // The palette is one stop.
      'Paragraph',
      'Toggle contents',
      'Chapter',
      'Delete block',
      'Delete block',
      'Zoom out (Ctrl+-)',
      'Zoom in (Ctrl+=)',
      'Reset zoom (Ctrl+0)',
    ]);
    expect(stops.filter((s) => !s.ring)).toEqual([]);

    // A contents entry runs from the keyboard.
    await focusByName('Chapter');
    await b().keys(Key.Enter);
    await b().waitUntil(async () => b().execute(() => document.querySelector('.toc-link.active')?.textContent === 'Chapter'), {
      timeoutMsg: 'Enter on the contents entry did not mark it',
    });

    // The "Format" tab's choices are stops after its tab button.
    await focusByName('Format');
    await b().keys(Key.Enter);
    await b().$('.format-picker').waitForExist();
    await b().keys(Key.Tab);
    await b().waitUntil(async () => b().execute(() => document.activeElement?.classList.contains('font-item') === true), {
      timeoutMsg: 'Tab after "Format" did not reach the fonts',
    });
    expect((await focused()).ring).toBe(true);
    await focusByName('Blocks');
    await b().keys(Key.Enter);
    await b().$('.tool-block.paragraph').waitForExist();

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
    await waitForGone(b(), '.export-menu');
    await focusIs('Export');
    await b().keys(Key.Enter);
    await focusIs('Export To HTML');
    await b().keys(Key.Tab);
    await waitForGone(b(), '.export-menu');

    // A palette entry adds its block; the title renames; the logo goes back.
    await focusByName('Paragraph');
    await b().keys(Key.Enter);
    await b().waitUntil(async () => (await blockCount()) === 3, { timeoutMsg: 'Enter on "Paragraph" added no block' });
    await focusByName('Rename Keys');
    await b().keys(Key.Enter);
    await b().$('.app-title-input').waitForDisplayed();
    expect(await b().$('.app-title-input').getValue()).toBe('Keys');
    await b().keys(Key.Escape);
    await waitForGone(b(), '.app-title-input');
    await focusByName('Back to Dashboard');
    await b().keys(Key.Enter);
    await b().$('.note-card').waitForExist();
  });

  it('moves through the palette with arrows as one stop, and reaches and runs the controls inside blocks', async () => {
    const tinyPng =
      'iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAIAAABLbSncAAAAEklEQVR4nGP4z8CAFWEXHbQSACj/P8Fu7N9hAAAAAElFTkSuQmCC';
    let fileId = '';
    app = await launchApp({
      prepare: (dirs: AppDirs) => {
        fileId = writeNote(dirs, 'Blocks', [
          { id: 1, type: 'figure', title: '<p>A figure</p>', content: `data:image/png;base64,${tinyPng}`, imageScale: 1, children: null },
          {
            id: 2,
            type: 'multiple-choice',
            title: '<p>Which?</p>',
            content: '',
            heading: 'paragraph',
            children: null,
            choices: [
              { id: 'c1', text: '<p>Two</p>', isCorrect: true, feedback: '' },
              { id: 'c2', text: '<p>Three</p>', isCorrect: false, feedback: '' },
            ],
          },
          {
            id: 3,
            type: 'collapsible',
            title: '<p>Proof</p>',
            content: '',
            heading: 'paragraph',
            children: [{ id: 4, type: 'paragraph', title: '', content: '<p>Inside</p>', heading: 'paragraph', children: null }],
          },
        ]).fileId;
      },
    });
    await openNoteRoute(b(), fileId);
    await b().$('.figure-image, .block.figure img').waitForExist();
    await pageSettled(b());

    // The palette: one stop, arrows, Home and End move, Space adds, Tab leaves.
    await focusByName('Paragraph');
    const moves: [string, string][] = [
      [Key.ArrowDown, 'Definition'],
      [Key.ArrowUp, 'Paragraph'],
      [Key.ArrowUp, 'Collapsible'],
      [Key.Home, 'Paragraph'],
      [Key.End, 'Collapsible'],
      [Key.ArrowDown, 'Paragraph'],
      [Key.ArrowDown, 'Definition'],
    ];
    for (const [key, expected] of moves) {
      await b().keys(key);
      await focusIs(expected);
    }
    await b().keys(Key.Space);
    await b().waitUntil(async () => (await blockCount()) === 4, { timeoutMsg: 'Space on "Definition" added no block' });
    await b().keys(Key.Tab);
    await focusIs('Toggle contents');
    await b().keys([Key.Shift, Key.Tab]);
    await focusIs('Definition');
    await b().keys([Key.Shift, Key.Tab]);
    await focusIs('Format');

    // The canvas: the figure's concealed controls show when Tab reaches them.
    await focusByName('Toggle contents');
    const stops = await tabUntil('Reset zoom (Ctrl+0)');
    const names = stops.map((s) => s.name);
    expect(inOrder(names, ['Smaller', 'Larger', 'Change Image', 'Delete block', '+ Add Choice', 'Delete block', 'Proof', 'Delete block', 'Delete block', 'Zoom out (Ctrl+-)']), names.join(', ')).toBe(true);
    expect(stops.filter((s) => !s.ring)).toEqual([]);

    // Enter runs them: the figure grows, a choice is added, the section closes and its blocks take no focus.
    await focusByName('Larger');
    await b().keys(Key.Enter);
    await b().waitUntil(async () => (await b().$('.figure-scale').getText()) === '110%', { timeoutMsg: 'Enter on "Larger" did not scale the figure' });
    // "Change Image" asks for a file as its click does (the chooser itself is held back here).
    await b().execute(() => {
      const input = document.querySelector<HTMLInputElement>('.figure-upload input')!;
      input.addEventListener('click', (event) => {
        event.preventDefault();
        (window as unknown as { fileAsked: number }).fileAsked = ((window as unknown as { fileAsked?: number }).fileAsked ?? 0) + 1;
      });
    });
    await focusByName('Change Image');
    await b().keys(Key.Enter);
    await b().keys(Key.Space);
    await b().waitUntil(async () => (await b().execute(() => (window as unknown as { fileAsked?: number }).fileAsked)) === 2, {
      timeoutMsg: 'Enter and Space on "Change Image" did not both ask for a file',
    });
    await focusByName('+ Add Choice');
    await b().keys(Key.Enter);
    await b().waitUntil(async () => (await b().$$('.mc-choice').length) === 3, { timeoutMsg: 'Enter on "+ Add Choice" added no choice' });
    await focusByName('Proof');
    await b().keys(Key.Space);
    await b().waitUntil(async () => (await b().$('.collapsible-trigger').getAttribute('aria-expanded')) === 'false', { timeoutMsg: 'Space did not close the section' });
    await b().keys(Key.Tab);
    await b().waitUntil(async () => (await focused()).name === 'Delete block');
    expect(await b().execute(() => document.activeElement!.closest('.collapsible-content') === null)).toBe(true);
    await b().keys([Key.Shift, Key.Tab]);
    await focusIs('Proof');
    await b().keys(Key.Enter);
    await b().waitUntil(async () => (await b().$('.collapsible-trigger').getAttribute('aria-expanded')) === 'true', { timeoutMsg: 'Enter did not open the section' });

    // The zoom controls stay in sight while one has the focus, past the time they hide on their own.
    const controls = () => b().execute(() => ({
      shownFor3s: document.querySelector('.zoom-controls-wrapper')!.classList.contains('visible'),
      opacity: getComputedStyle(document.querySelector('.zoom-controls-wrapper')!).opacity,
    }));
    await focusByName('Zoom in (Ctrl+=)');
    await b().keys(Key.Enter);
    await b().waitUntil(async () => (await b().$('.zoom-value').getText()) === '110%', { timeoutMsg: 'Enter on zoom in did not zoom' });
    await b().waitUntil(async () => !(await controls()).shownFor3s, { timeout: 8000, timeoutMsg: 'the controls never reached their hiding time' });
    expect(await controls()).toEqual({ shownFor3s: false, opacity: '1' });
    await focusIs('Zoom in (Ctrl+=)');
    await b().keys(Key.Tab);
    await b().keys(Key.Enter);
    await b().waitUntil(async () => (await b().$('.zoom-value').getText()) === '100%', { timeoutMsg: 'Enter on reset did not reset' });
    // Reset is now disabled yet keeps the focus; once the focus leaves, the controls hide.
    await focusIs('Reset zoom (Ctrl+0)');
    await b().execute(() => (document.activeElement as HTMLElement).blur());
    await b().waitUntil(async () => (await controls()).opacity === '0', { timeout: 8000, timeoutMsg: 'the controls stayed after the focus left' });

    // The delete button of the focused block removes it.
    await b().execute(() => document.querySelector<HTMLElement>('[data-block-id="2"] > .delete-btn')!.focus());
    await b().keys(Key.Enter);
    await b().waitUntil(async () => (await b().$$('.block.multiple-choice').length) === 0, { timeoutMsg: 'Enter on "Delete block" kept the quiz' });
  });
});
