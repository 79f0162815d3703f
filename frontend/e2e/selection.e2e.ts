// Block selection, the block clipboard and dragging in the real application:
// rubber bands at several zooms, Ctrl-click, select all, clearing; copy, cut,
// paste and delete with their undo steps and nesting warnings; palette and
// block drags with the drop line and edge scrolling.

import { afterEach, describe, expect, it } from 'vitest';
import { Key } from 'webdriverio';
import { blockPadding, clickAt, dragTo, moveHeld, pressAndMove, release, selectedIds, stableBox } from './blockGestures';
import { doubleClickToEdit } from './editMode';
import { openNoteRoute, readNote, writeNote, type NoteFile } from './editorPage';
import { launchApp, type AppDirs, type RunningApp } from './harness';
import { waitForValue } from './waitFor';
import { TOP_LEVEL_BLOCKS } from '../src/editor/page/standInRuns';

let app: RunningApp | undefined;

afterEach(async () => {
  await app?.close();
  app = undefined;
});

const b = () => app!.browser;

type TestBlock = { id: number; type: string; title: string; content: string; heading: string; children: TestBlock[] | null };
const p = (id: number, content = `<p>Paragraph ${id}</p>`): TestBlock => ({ id, type: 'paragraph', title: '', content, heading: 'paragraph', children: null });
const box = (id: number, type: string, ...children: TestBlock[]): TestBlock => ({ id, type, title: `<p>${type} ${id}</p>`, content: '', heading: 'paragraph', children });

async function openNote(blocks: TestBlock[]): Promise<NoteFile> {
  let note!: NoteFile;
  app = await launchApp({
    prepare: (dirs: AppDirs) => {
      note = writeNote(dirs, 'Arrange', blocks);
    },
  });
  await b().$('.dashboard').waitForExist();
  await openNoteRoute(b(), note.fileId, `#block-${blocks[0].id} .box-content`);
  return note;
}

const waitFor = <T>(read: () => Promise<T>, check: (value: T) => boolean, what: string) => waitForValue(b(), read, check, what);

const same = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b);

async function selectionBecomes(ids: number[], what: string) {
  await waitFor(() => selectedIds(b()), (s) => same(s, ids), what);
}

/** The note's tree as the canvas shows it: ids, a container's children in parentheses. */
const shape = () =>
  b().execute((topLevelBlocks: string) => {
    const containers = ['definition', 'theorem', 'example', 'hint', 'collapsible'];
    const describe = (wrapper: Element): string => {
      const id = (wrapper as HTMLElement).dataset.blockId!;
      const frame = wrapper.querySelector(':scope > .block');
      if (!frame || !containers.includes(frame.classList[1])) return id;
      const direct = [...frame.querySelectorAll('[data-block-id]')].filter((k) => k.parentElement!.closest('[data-block-id]') === wrapper);
      return `${id}(${direct.map(describe).join(' ')})`;
    };
    return [...document.querySelectorAll(topLevelBlocks)].map(describe).join(' ');
  }, TOP_LEVEL_BLOCKS);

/** The top-level ids in order. */
const topLevel = () =>
  b().execute((query: string) => [...document.querySelectorAll(query)].map((w) => Number((w as HTMLElement).dataset.blockId)), TOP_LEVEL_BLOCKS);

async function setZoom(factor: number) {
  for (let i = 0; i < 20; i++) {
    const now = await b().execute(() => Number((document.querySelector('.canvas-zoom') as HTMLElement).style.getPropertyValue('--zoom')));
    if (Math.abs(now - factor) < 0.01) return;
    await b().keys([Key.Ctrl, now < factor ? '=' : '-']);
    await waitFor(
      () => b().execute(() => Number((document.querySelector('.canvas-zoom') as HTMLElement).style.getPropertyValue('--zoom'))),
      (z) => Math.abs(z - now) > 0.01,
      'the zoom changes',
    );
  }
}

const warning = () => b().execute(() => document.querySelector('.warning-message')?.textContent ?? null);

describe('block selection', () => {
  it('selects by rubber band at every zoom, by Ctrl-click and Ctrl+A, and clears on a press elsewhere', async () => {
    await openNote([p(1), box(2, 'theorem', p(3), p(4)), p(5)]);

    for (const zoom of [1, 0.5, 2]) {
      await setZoom(zoom);
      await b().execute(() => document.getElementById('block-2')!.scrollIntoView({ block: 'center' }));
      const card = await stableBox(b(), '.canvas .note-container');
      const theorem = await stableBox(b(), '#block-2 > .block');
      const first = await stableBox(b(), '#block-3 > .block');
      const second = await stableBox(b(), '#block-4 > .block');
      // From the card's padding, left of every wrapper, to its right padding.
      const left = card.left + 6 * zoom;
      const right = card.right - 6 * zoom;

      await pressAndMove(b(), { x: left, y: theorem.top - 4 * zoom }, { x: right, y: theorem.bottom + 4 * zoom });
      await b().$('.selection-rectangle').waitForExist({ timeoutMsg: 'no rubber band was drawn' });
      await release(b());
      await selectionBecomes([2], `zoom ${zoom}: a band around the theorem selects it alone`);
      expect(await b().$('.selection-rectangle').isExisting()).toBe(false);
      // The highlight covers the theorem's children too.
      expect(await b().$('#block-3 > .block').getAttribute('class')).toContain('selected');

      await pressAndMove(b(), { x: left, y: first.top - 3 * zoom }, { x: right, y: second.bottom + 3 * zoom });
      await release(b());
      await selectionBecomes([3, 4], `zoom ${zoom}: a band through the theorem selects the two children it covers`);
    }
    await setZoom(1);

    // A press and release on the background without moving clears and selects nothing.
    const card = await stableBox(b(), '.canvas .note-container');
    await clickAt(b(), { x: card.left + 6, y: card.top + 6 });
    await selectionBecomes([], 'a press on the background clears');

    await clickAt(b(), await blockPadding(b(), 1));
    await selectionBecomes([1], 'a click selects');
    await clickAt(b(), await blockPadding(b(), 5), true);
    await selectionBecomes([1, 5], 'Ctrl-click adds');
    await clickAt(b(), await blockPadding(b(), 1), true);
    await selectionBecomes([5], 'Ctrl-click on a selected block removes it');
    await clickAt(b(), await blockPadding(b(), 2));
    await selectionBecomes([2], 'a click on the theorem selects it alone');
    await clickAt(b(), await blockPadding(b(), 3), true);
    await selectionBecomes([2], 'Ctrl-click on a child of the selected theorem leaves the theorem alone selected');
    await clickAt(b(), await blockPadding(b(), 4));
    await selectionBecomes([4], 'a plain click on a child selects the innermost block');

    await b().keys([Key.Ctrl, 'a']);
    await selectionBecomes([1, 2, 5], 'Ctrl+A selects the top level');
    await b().$('.canvas-end').click();
    await selectionBecomes([], 'a press below the cards clears');
  });

  it('deletes the selection with Delete and Backspace, but not while the title is renamed or a field is typed in', async () => {
    const note = await openNote([p(1), p(2), p(3, '<p>Text</p>'), p(4)]);
    await clickAt(b(), await blockPadding(b(), 1));
    await selectionBecomes([1], 'selected');
    await b().keys('Delete');
    await waitFor(shape, (s) => s === '2 3 4', 'Delete removes the selected block');
    await clickAt(b(), await blockPadding(b(), 2));
    await selectionBecomes([2], 'selected');
    await b().keys('Backspace');
    await waitFor(shape, (s) => s === '3 4', 'Backspace removes the selected block');

    // Renaming the title (the press on the title clears the selection): Backspace edits the name only.
    await clickAt(b(), await blockPadding(b(), 4));
    await selectionBecomes([4], 'selected');
    await doubleClickToEdit(b(), '.app-title', '.app-title-input');
    await b().keys('End');
    await b().keys('Backspace');
    await waitFor(() => b().$('.app-title-input').getValue(), (v) => v === 'Arrang', 'Backspace edits the title');
    await b().keys('Escape');
    await b().$('.app-title-input').waitForExist({ reverse: true });
    expect(await shape()).toBe('3 4');

    // Typing in a field of the selected block: Backspace removes a character, not the block.
    await clickAt(b(), await blockPadding(b(), 3));
    await selectionBecomes([3], 'selected');
    await doubleClickToEdit(b(), '#block-3 .box-content', '#block-3 [contenteditable="true"]');
    expect(await selectedIds(b())).toEqual([3]);
    await b().keys('End');
    await b().keys('Backspace');
    await waitFor(() => b().$('#block-3 [contenteditable="true"]').getText(), (t) => t === 'Tex', 'Backspace edits the text');
    expect(await shape()).toBe('3 4');
    await b().$('.canvas-end').click();
    await waitFor(() => readNote(app!, note.path), (n) => n.blocks.length === 2 && String(n.blocks[0].content).includes('Tex<'), 'the note is saved');
  });
});

describe('block clipboard', () => {
  it('copies, pastes at the selection and at the end with new ids, refuses a forbidden kind, and cuts the only child of a hint', async () => {
    const note = await openNote([p(1, '<p>One</p>'), box(2, 'example', p(3)), box(4, 'hint', p(5, '<p>Inner</p>'))]);

    await clickAt(b(), await blockPadding(b(), 1));
    await selectionBecomes([1], 'selected');
    await b().keys([Key.Ctrl, 'c']);
    await b().$('.canvas-end').click();
    await selectionBecomes([], 'cleared');

    await b().keys([Key.Ctrl, 'v']);
    const firstPaste = await waitFor(() => selectedIds(b()), (s) => s.length === 1 && s[0] !== 1, 'the pasted copy is selected');
    await b().keys([Key.Ctrl, 'v']);
    const secondPaste = await waitFor(() => selectedIds(b()), (s) => s.length === 1 && s[0] !== firstPaste[0], 'the second copy is selected');
    expect(await shape()).toBe(`1 2(3) 4(5) ${firstPaste[0]} ${secondPaste[0]}`);
    expect(secondPaste[0]).not.toBe(1);

    // One undo step per paste.
    await b().keys([Key.Ctrl, 'z']);
    await waitFor(shape, (s) => s === `1 2(3) 4(5) ${firstPaste[0]}`, 'undo removes the second paste');

    // Into the example, right after the selected child.
    await clickAt(b(), await blockPadding(b(), 3));
    await selectionBecomes([3], 'the example child is selected');
    await b().keys([Key.Ctrl, 'v']);
    const inside = await waitFor(() => selectedIds(b()), (s) => s.length === 1 && s[0] !== 3, 'the copy inside the example is selected');
    expect(await shape()).toBe(`1 2(3 ${inside[0]}) 4(5) ${firstPaste[0]}`);

    // An example may not hold a hint: the warning, and nothing changes.
    await clickAt(b(), await blockPadding(b(), 4));
    await selectionBecomes([4], 'the hint is selected');
    await b().keys([Key.Ctrl, 'c']);
    await clickAt(b(), await blockPadding(b(), 3));
    await selectionBecomes([3], 'the example child is selected again');
    await b().keys([Key.Ctrl, 'v']);
    await waitFor(warning, (w) => w === 'Cannot paste this block inside another block.', 'the nesting warning');
    expect(await shape()).toBe(`1 2(3 ${inside[0]}) 4(5) ${firstPaste[0]}`);
    expect(await selectedIds(b())).toEqual([3]);

    // Cutting the only child of the hint removes the hint; pasting brings back the child alone.
    await clickAt(b(), await blockPadding(b(), 5));
    await selectionBecomes([5], 'the hint child is selected');
    await b().keys([Key.Ctrl, 'x']);
    await waitFor(shape, (s) => s === `1 2(3 ${inside[0]}) ${firstPaste[0]}`, 'the cut takes the hint with it');
    await b().keys([Key.Ctrl, 'v']);
    const back = await waitFor(() => selectedIds(b()), (s) => s.length === 1, 'the pasted child is selected');
    expect(await shape()).toBe(`1 2(3 ${inside[0]}) ${firstPaste[0]} ${back[0]}`);

    // Saves follow each change a little later: wait for the one of the final state.
    const saved = await waitFor(
      () => readNote(app!, note.path),
      (n) => same(n.blocks.map((block) => block.type), ['paragraph', 'example', 'paragraph', 'paragraph']) && String(n.blocks[3].content).includes('Inner'),
      'the final note is saved',
    );
    expect(saved.blocks[3].id).toBe(back[0]);
    expect(String(saved.blocks[2].content)).toContain('One');
  });
});

describe('dragging blocks', () => {
  it('drops palette entries and moved blocks at the drop line, warns on forbidden nesting, and undoes a move in one step', async () => {
    const fillers = Array.from({ length: 30 }, (_, i) => p(100 + i));
    await openNote([p(1), p(2), box(3, 'example', p(4)), p(5), ...fillers]);
    const center = (r: { left: number; top: number; right: number; bottom: number }, fraction = 0.5) => ({
      x: (r.left + r.right) / 2,
      y: r.top + (r.bottom - r.top) * fraction,
    });
    const entry = async (kind: string) => center(await stableBox(b(), `.tool-block.${kind}`));

    // A palette "Theorem" on the upper half of block 2 goes before it.
    await dragTo(b(), await entry('theorem'), center(await stableBox(b(), '#block-2 > .block'), 0.25), '.indicator-line');
    const theoremId = await waitFor(
      () => b().execute(() => Number((document.querySelector('.block.theorem')?.parentElement as HTMLElement | undefined)?.dataset.blockId ?? 0)),
      (id) => id > 0,
      'a theorem was added',
    );
    expect((await topLevel()).slice(0, 5)).toEqual([1, theoremId, 2, 3, 5]);
    expect(await b().$('.indicator-line').isExisting()).toBe(false);

    // On a child of the example: the warning, and nothing is added.
    const before = await shape();
    await dragTo(b(), await entry('theorem'), center(await stableBox(b(), '#block-4 > .block')), '.indicator-line');
    await waitFor(warning, (w) => w === 'Cannot add this block inside another block.', 'the nesting warning');
    expect(await shape()).toBe(before);

    // Blocks 1 and 2 selected, dragged below block 5: one move, one undo step.
    await clickAt(b(), await blockPadding(b(), 1));
    await clickAt(b(), await blockPadding(b(), 2), true);
    await selectionBecomes([1, 2], 'two blocks selected');
    await dragTo(b(), await blockPadding(b(), 1), center(await stableBox(b(), '#block-5 > .block'), 0.75), '.indicator-line');
    await waitFor(topLevel, (t) => same(t.slice(0, 6), [theoremId, 3, 5, 1, 2, 100]), 'both blocks moved below block 5');
    await b().keys([Key.Ctrl, 'z']);
    await waitFor(topLevel, (t) => same(t.slice(0, 6), [1, theoremId, 2, 3, 5, 100]), 'one undo puts both back');

    // Near the canvas' lower edge the canvas scrolls; Escape ends the drag without a move.
    const canvas = await stableBox(b(), '.canvas');
    const scrollTop = () => b().execute(() => document.querySelector('.canvas')!.scrollTop);
    const start = await scrollTop();
    await pressAndMove(b(), await blockPadding(b(), 5), { x: (canvas.left + canvas.right) / 2, y: canvas.top + 200 });
    await moveHeld(b(), { x: (canvas.left + canvas.right) / 2, y: canvas.bottom - 5 });
    await waitFor(scrollTop, (top) => top > start + 300, 'the canvas scrolls while the pointer is at its lower edge');
    await b().keys('Escape');
    await release(b());
    expect((await topLevel()).slice(0, 6)).toEqual([1, theoremId, 2, 3, 5, 100]);
    const settled = await scrollTop();
    await waitFor(scrollTop, (top) => top === settled, 'scrolling stopped with the drag');
  });
});
