// Block selection and the block clipboard in WebKit, to the painted frame:
// Ctrl+A on the 2,000-block note until the highlight is painted, and Ctrl+C
// then Ctrl+V of 500 blocks until the pasted blocks are painted. Beside them
// a yardstick from the same page: the engine alone setting a class on the
// same drawn block boxes. A benchmark: it prints figures.

import { afterAll, beforeAll, it } from 'vitest';
import { Key } from 'webdriverio';
import { reportTimes } from '../../bench/stats';
import { openNoteRoute, writeNote, type NoteFile } from '../editorPage';
import { launchApp, type RunningApp } from '../harness';
import { pageSettled } from '../pageSignals';
import { longNote } from './longNote';
import { TOP_LEVEL_BLOCKS } from '../../src/editor/page/standInRuns';

let app: RunningApp;
let big: NoteFile;
let fiveHundred: NoteFile;

beforeAll(async () => {
  app = await launchApp({
    prepare: (dirs) => {
      big = writeNote(dirs, 'Long', longNote().blocks);
      fiveHundred = writeNote(dirs, 'Five hundred', longNote(50).blocks);
    },
  });
  await app.browser.$('.dashboard').waitForExist();
});
afterAll(async () => {
  await app?.close();
});

type Probe = { start: number; times: number[]; until: (() => boolean) | null };

/** Times each page key press (or `kick`) from its keydown until `until` holds in a painted frame. */
async function installTimer() {
  await app.browser.execute(() => {
    const w = window as unknown as { probe: Probe };
    w.probe = { start: 0, times: [], until: null };
    document.addEventListener(
      'keydown',
      (event) => {
        if (event.key === 'Control') return;
        w.probe.start = performance.now();
        const look = () => {
          if (!w.probe.until) return; // a key that is not timed
          if (!w.probe.until()) return requestAnimationFrame(look);
          requestAnimationFrame(() => {
            const channel = new MessageChannel();
            // Closed after its message: every port left open slows the page's later messages.
            channel.port1.onmessage = () => {
              channel.port1.close();
              w.probe.times.push(performance.now() - w.probe.start);
            };
            channel.port2.postMessage(0);
          });
        };
        requestAnimationFrame(look);
      },
      true,
    );
  });
}

/** Waits for the timed key's figure and answers it. */
async function lastTime(count: number): Promise<number> {
  const b = app.browser;
  await b.waitUntil(() => b.execute((n: number) => (window as unknown as { probe: Probe }).probe.times.length >= n, count), { timeout: 60_000 });
  return b.execute(() => (window as unknown as { probe: Probe }).probe.times.at(-1)!);
}

const drawnBoxes = '.canvas .note-container > .block-wrapper > .block';

it('selects all blocks of the 2,000-block note, and copies and pastes 500 blocks', async () => {
  const b = app.browser;
  await openNoteRoute(b, big.fileId);
  await installTimer();
  const selectAll: number[] = [];
  for (let i = 0; i < 12; i++) {
    await b.$('.canvas-end').click(); // clears, and takes the focus off any field
    await b.waitUntil(() => b.execute(() => document.querySelector('.canvas .block.selected') === null));
    await b.execute((query: string) => {
      (window as unknown as { probe: Probe }).probe.until = () => [...document.querySelectorAll(query)].every((box) => box.classList.contains('selected'));
    }, drawnBoxes);
    await b.keys([Key.Ctrl, 'a']);
    selectAll.push(await lastTime(i + 1));
  }
  reportTimes('select all of the 2,000-block note until the highlight is painted (WebKit)', selectAll.slice(2));

  // The yardstick: the engine alone putting a class on the same drawn boxes.
  const plain: number[] = [];
  for (let i = 0; i < 10; i++) {
    plain.push(
      await b.executeAsync((query: string, done: (ms: number) => void) => {
        const boxes = document.querySelectorAll(query);
        const start = performance.now();
        for (const box of boxes) box.classList.toggle('yardstick-mark');
        for (const box of boxes) box.classList.toggle('selected');
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => {
            channel.port1.close();
            done(performance.now() - start);
          };
          channel.port2.postMessage(0);
        });
      }, drawnBoxes),
    );
    await pageSettled(b);
  }
  const drawn = await b.execute((query: string) => document.querySelectorAll(query).length, drawnBoxes);
  reportTimes(`yardstick: a class toggled on the ${drawn} drawn top-level block boxes, to the painted frame (WebKit)`, plain);

  // Copy and paste of 500 blocks (the whole of a 500-block note), undone after each run.
  await openNoteRoute(b, fiveHundred.fileId);
  await installTimer();
  const topLevel = () => b.execute((query: string) => document.querySelectorAll(query).length, TOP_LEVEL_BLOCKS);
  const before = await topLevel();
  const copies: number[] = [];
  const pastes: number[] = [];
  let timed = 0;
  for (let i = 0; i < 8; i++) {
    await b.$('.canvas-end').click();
    await b.keys([Key.Ctrl, 'a']);
    await b.waitUntil(() => b.execute(() => document.querySelector('.canvas .block.selected') !== null));
    await b.execute(() => {
      (window as unknown as { probe: Probe }).probe.until = () => true;
    });
    await b.keys([Key.Ctrl, 'c']);
    copies.push(await lastTime(++timed));
    await b.execute(
      (count: number, query: string) => {
        // Painted with the pasted blocks in place and the first of them, brought into view, drawn and selected.
        (window as unknown as { probe: Probe }).probe.until = () => {
          const items = document.querySelectorAll(query);
          if (items.length !== count * 2) return false;
          const first = items[count].querySelector(':scope > .block');
          return !!first && first.classList.contains('selected');
        };
      },
      before,
      TOP_LEVEL_BLOCKS,
    );
    await b.keys([Key.Ctrl, 'v']);
    pastes.push(await lastTime(++timed));
    await b.execute(() => {
      (window as unknown as { probe: Probe }).probe.until = null;
    });
    await b.keys([Key.Ctrl, 'z']);
    await b.waitUntil(async () => (await topLevel()) === before, { timeout: 60_000 });
  }
  reportTimes('copy of 500 blocks (Ctrl+C to painted frame) (WebKit)', copies.slice(1));
  reportTimes('paste of 500 blocks until painted (Ctrl+V to the frame showing them selected) (WebKit)', pastes.slice(1));
});
