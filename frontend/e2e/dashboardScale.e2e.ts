// The dashboard with a large library in the real application: the grid draws
// only the rows near the view, and still takes drops far down, walks by Tab
// past the rows drawn at first, and finds the last of ten thousand notes.

import { afterEach, describe, expect, it } from 'vitest';
import { Key } from 'webdriverio';
import { dragOnto } from './dragAndDrop';
import { launchApp, type AppDirs, type RunningApp } from './harness';
import { writeLargeLibrary } from './largeLibrary';

let app: RunningApp | undefined;

afterEach(async () => {
  await app?.close();
  app = undefined;
});

const b = () => app!.browser;

async function start(prepare: (dirs: AppDirs) => void) {
  app = await launchApp({ prepare });
  await b().$('.card').waitForExist({ timeout: 60_000 });
}

/** Waits until the element is there (or gone), looking from the page: the windowed grid may drop a card a handle would hold. */
const present = (selector: string, wanted: boolean, timeoutMsg: string) =>
  b().waitUntil(async () => (await b().execute((sel) => !!document.querySelector(sel), selector)) === wanted, { timeoutMsg });

const drawnCards = () => b().execute(() => document.querySelectorAll('.card').length);

/** Scrolls the grid to the card at this place in it, and waits until the card is drawn and the scroll has come to rest. */
async function scrollToCard(index: number, id: string) {
  await b().waitUntil(
    async () =>
      b().executeAsync(
        (i: number, cardId: string, done: (ready: boolean) => void) => {
          const main = document.querySelector<HTMLElement>('.dashboard-main')!;
          const grid = document.querySelector<HTMLElement>('.card-grid')!;
          const style = getComputedStyle(grid);
          const columns = style.gridTemplateColumns.split(' ').length;
          const pitch = grid.querySelector('.card')!.getBoundingClientRect().height + parseFloat(style.rowGap);
          const wanted = Math.min(main.scrollHeight - main.clientHeight, grid.offsetTop + Math.floor(i / columns) * pitch - 100);
          if (Math.abs(main.scrollTop - wanted) > 2) main.scrollTop = wanted;
          // After two frames the scroll has been answered and the rows it asked for drawn.
          requestAnimationFrame(() =>
            requestAnimationFrame(() => done(!!grid.querySelector(`[data-id="${cardId}"]`) && Math.abs(main.scrollTop - wanted) <= 2)),
          );
        },
        index,
        id,
      ),
    { timeoutMsg: `card ${index} never came into view` },
  );
}

describe('dashboard with a large library', () => {
  it('moves a note by dropping it on a folder card far down a 1,000-note grid, and on the tree from the end', async () => {
    const ids = { folders: [] as string[], notes: [] as string[] };
    await start((dirs) => {
      const made = writeLargeLibrary(dirs, { notes: 1000, folders: 200 });
      ids.folders = made.folderIds;
      ids.notes = made.noteIds;
    });
    expect(await drawnCards()).toBeLessThan(150);
    // The last folder card and the first note cards after it sit some 40 rows down.
    await scrollToCard(199, ids.folders[199]);
    const lastFolder = `.folder-card[data-id="${ids.folders[199]}"]`;
    const note = `.note-card[data-id="${ids.notes[3]}"]`;
    await present(lastFolder, true, 'the last folder card was never drawn');
    await present(note, true, 'the note card was never drawn');
    await dragOnto(b(), note, lastFolder);
    await present(note, false, 'the dropped note stayed in the grid');
    await b().waitUntil(async () => (await b().$(`${lastFolder} .folder-card-count`).getText()) === '1 note');
    expect(await drawnCards()).toBeLessThan(150);

    // The very last note, dropped on the first folder in the tree.
    await scrollToCard(1199, ids.notes[999]);
    const lastNote = `.note-card[data-id="${ids.notes[999]}"]`;
    await present(lastNote, true, 'the last note card was never drawn');
    await dragOnto(b(), lastNote, `.folder-tree [data-id="${ids.folders[0]}"]`);
    await present(lastNote, false, 'the last note stayed in the grid');
    const library = await app!.call<{ files: { id: string; folderId: string | null }[] }>('GetLibrary');
    const folderOf = new Map(library.files.map((f) => [f.id, f.folderId]));
    expect([folderOf.get(ids.notes[3]), folderOf.get(ids.notes[999]), folderOf.get(ids.notes[500])]).toEqual([ids.folders[199], ids.folders[0], null]);
  });

  it('walks the windowed grid by Tab and Shift+Tab, one card at a time, past the rows drawn at first', async () => {
    await start((dirs) => void writeLargeLibrary(dirs, { notes: 1000 }));
    const firstDrawn = await drawnCards();
    await b().execute(() => document.querySelector<HTMLElement>('.note-card')!.focus());
    const focusedName = () =>
      b().execute(() => {
        const el = document.activeElement as HTMLElement;
        const main = document.querySelector('.dashboard-main')!.getBoundingClientRect();
        const box = el.getBoundingClientRect();
        const inView = box.top >= main.top - 1 && box.bottom <= main.bottom + 1;
        return `${el.querySelector('.card-name')?.textContent ?? el.tagName}${inView ? '' : ' (out of view)'}`;
      });
    expect(await focusedName()).toBe('Note 00000');
    const steps = firstDrawn + 25;
    for (let i = 1; i <= steps; i++) {
      await b().keys(Key.Tab);
      expect(await focusedName()).toBe(`Note ${String(i).padStart(5, '0')}`);
    }
    expect(await drawnCards()).toBeLessThanOrEqual(firstDrawn + 20);
    for (let i = steps - 1; i >= steps - 12; i--) {
      await b().keys([Key.Shift, Key.Tab]);
      expect(await focusedName()).toBe(`Note ${String(i).padStart(5, '0')}`);
    }
  }, 300_000);

  it('finds the last of 10,000 notes by search, and shows the first ones again when the search is cleared', async () => {
    await start((dirs) => void writeLargeLibrary(dirs, { notes: 10_000, noteName: (i) => (i === 9999 ? 'Riemann zeta function' : `Note ${String(i).padStart(5, '0')}`) }));
    expect(await drawnCards()).toBeLessThan(150);
    const names = () => b().execute(() => [...document.querySelectorAll('.note-card .card-name')].map((e) => e.textContent));
    await b().$('.search-input').click();
    await b().keys('zeta'.split(''));
    await b().waitUntil(async () => JSON.stringify(await names()) === '["Riemann zeta function"]', {
      timeoutMsg: 'the search did not find the last note',
    });
    await b().keys(Key.Escape);
    await b().waitUntil(async () => (await names())[0] === 'Note 00000', { timeoutMsg: 'clearing the search did not bring back the first notes' });
  });
});
