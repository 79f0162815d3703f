// The library list and the save of a large note, from the page's call to its
// answer in the application's WebKit view: GetLibrary at 10,000 notes
// (previews up to 1,500 bytes, half with formulas, some with an image's
// placeholder), and the autosave of a note with 10 MB of inline images, one
// block changed each time as an edit leaves it, beside the plain write and
// fsync of the same bytes from this process, the two measured alternately;
// and the longest the page is held (its longest task, and the longest gap
// between painted frames) while the editor autosaves the 2,000-block note,
// first after opening it and then after edits.
// Targets: GetLibrary 150 ms or less; the save within 3x the plain write;
// no hold longer than two frames (33 ms).
// A benchmark: it prints figures.

import { closeSync, fsyncSync, mkdirSync, openSync, readFileSync, writeFileSync, writeSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, it } from 'vitest';
import { loadAverage, median, reportTimes } from '../../bench/stats';
import { doubleClickToEdit } from '../editMode';
import { openNoteRoute, writeNote, type NoteFile } from '../editorPage';
import { launchApp, type RunningApp } from '../harness';
import { longNote, noisePng } from './longNote';

const NOTES = 10_000;
const RUNS = 15;

let app: RunningApp;
let big: NoteFile;
let long: NoteFile & { editedId: number };

function previewFor(i: number): string {
  const words = 'A note about limits, series and the integrals that follow from them. ';
  let html = `<p>${words.repeat(1 + (i % 12))}</p>`;
  if (i % 2 === 0) html += `<p>$\\int_0^{${i}} x^2\\,dx = \\frac{${i}^3}{3}$ and $\\sum_{k=1}^n k = \\frac{n(n+1)}{2}$</p>`;
  if (i % 10 === 0) html += '<p><span class="preview-image">Image</span></p>';
  return html.slice(0, 1500);
}

/** Adds 10,000 notes to the index directly, with a small document for each. */
function writeLibrary(appData: string) {
  const filesDir = join(appData, 'files');
  mkdirSync(filesDir, { recursive: true });
  const folders = Array.from({ length: 200 }, (_, i) => ({ id: `folder-${i}`, name: `Folder ${i}`, parentId: null, updatedAt: '2026-01-01T00:00:00Z' }));
  const files = Array.from({ length: NOTES }, (_, i) => {
    const id = `note-${String(i).padStart(5, '0')}`;
    const path = join(filesDir, `${id}.mathloom`);
    writeFileSync(path, JSON.stringify({ version: 1, fileId: id, blocks: [], settings: { defaultFont: '', skin: '', customColors: null }, savedAt: '' }));
    return { id, name: `Note ${i}`, path, folderId: i % 3 === 0 ? null : `folder-${i % 200}`, addedAt: '2026-01-01T00:00:00', lastOpenedAt: '', preview: previewFor(i) };
  });
  // Added to the notes already there (the large note).
  const index = join(appData, 'library.json');
  const existing = JSON.parse(readFileSync(index, 'utf8')) as { folders: unknown[]; files: unknown[] };
  writeFileSync(index, JSON.stringify({ folders: [...existing.folders, ...folders], files: [...existing.files, ...files] }, null, 2));
}

beforeAll(async () => {
  app = await launchApp({
    prepare: (dirs) => {
      const blocks: unknown[] = [];
      for (let i = 0; i < 10; i++) {
        blocks.push({ id: 2 * i + 1, type: 'paragraph', title: '', content: `<p>Paragraph ${i}</p>`, heading: 'paragraph', children: null });
        blocks.push({ id: 2 * i + 2, type: 'figure', title: '<p>Figure</p>', content: noisePng(768 * 1024, i + 1), heading: 'paragraph', imageScale: 1, children: null });
      }
      big = writeNote(dirs, 'Ten megabytes', blocks);
      const note = longNote();
      long = { ...writeNote(dirs, 'Long', note.blocks), editedId: note.editedId };
      writeLibrary(dirs.appData);
    },
  });
  await app.browser.$('.dashboard').waitForExist();
}, 600_000);
afterAll(async () => {
  await app?.close();
});

/** One bridge call from the page, timed from the call to its parsed answer. */
const timedCall = (name: string, args: unknown[]) =>
  app.browser.executeAsync(
    (callName: string, callArgs: unknown[], done: (result: { ms: number; ok: boolean; bytes: number }) => void) => {
      const bridge = (window as unknown as { mathloomBridge: { call(n: string, a: unknown[]): Promise<{ success?: boolean }> } }).mathloomBridge;
      const start = performance.now();
      void bridge.call(callName, callArgs).then((answer) => done({ ms: performance.now() - start, ok: answer?.success === true, bytes: JSON.stringify(answer).length }));
    },
    name,
    args,
  );

it('answers GetLibrary at 10,000 notes', async () => {
  const times: number[] = [];
  let bytes = 0;
  for (let i = 0; i < RUNS + 1; i++) {
    const result = await timedCall('GetLibrary', []);
    if (!result.ok) throw new Error('GetLibrary failed');
    times.push(result.ms);
    bytes = result.bytes;
  }
  reportTimes(`GetLibrary from the page, ${NOTES} notes, ${(bytes / 1e6).toFixed(2)} MB answer (WebKit; target <= 150 ms)`, times.slice(1));
});

it('saves a 10 MB note within three times the plain write', async () => {
  // The page holds the note as the editor does: deeply frozen blocks, one of them replaced per edit.
  await app.browser.executeAsync((id: string, done: () => void) => {
    const bridge = (window as unknown as { mathloomBridge: { call(n: string, a: unknown[]): Promise<{ blocks: unknown[] }> } }).mathloomBridge;
    const freeze = (value: unknown): unknown => {
      if (typeof value === 'object' && value !== null && !Object.isFrozen(value)) {
        for (const v of Object.values(value)) freeze(v);
        Object.freeze(value);
      }
      return value;
    };
    void bridge.call('OpenFileFromLibrary', [id]).then((answer) => {
      (window as unknown as { benchBlocks: unknown }).benchBlocks = freeze(answer.blocks);
      done();
    });
  }, big.fileId);
  const saveOnce = (edit: number) =>
    app.browser.executeAsync(
      (path: string, n: number, done: (result: { ms: number; ok: boolean }) => void) => {
        const w = window as unknown as { benchBlocks: { id: number; content: string }[]; mathloomBridge: { call(n: string, a: unknown[]): Promise<{ success?: boolean }> } };
        const blocks = [...w.benchBlocks];
        blocks[0] = Object.freeze({ ...blocks[0], content: `<p>Paragraph edited ${n}</p>` });
        w.benchBlocks = Object.freeze(blocks) as typeof blocks;
        const start = performance.now();
        void w.mathloomBridge
          .call('SaveFile', [path, w.benchBlocks, { defaultFont: 'serif', skin: 'formal', customColors: null }])
          .then((answer) => done({ ms: performance.now() - start, ok: answer?.success === true }));
      },
      big.path,
      edit,
    );
  const first = await saveOnce(0);
  if (!first.ok) throw new Error('SaveFile failed');
  const bytes = readFileSync(big.path);
  const plainPath = join(app.dirs.home, 'plain-write.tmp');
  const plainWrite = () => {
    const start = performance.now();
    const fd = openSync(plainPath, 'w');
    writeSync(fd, bytes);
    fsyncSync(fd);
    closeSync(fd);
    return performance.now() - start;
  };
  const saves: number[] = [];
  const plain: number[] = [];
  for (let i = 1; i <= RUNS; i++) {
    plain.push(plainWrite());
    const result = await saveOnce(i);
    if (!result.ok) throw new Error('SaveFile failed');
    saves.push(result.ms);
  }
  process.stdout.write(`bench first save of the ${(bytes.length / 1e6).toFixed(1)} MB note from the page: ${first.ms.toFixed(1)} ms (load average ${loadAverage()})\n`);
  reportTimes(`save of a ${(bytes.length / 1e6).toFixed(1)} MB note from the page's call to its answer, one block edited (WebKit)`, saves);
  reportTimes('plain write + fsync of the same bytes (yardstick, alternating)', plain);
  process.stdout.write(`bench save / plain write ratio: ${(median(saves) / median(plain)).toFixed(2)}x at the median (target <= 3x; load average ${loadAverage()})\n`);
});

/** What the page went through during one autosave: from the call to its answer and 200 ms after. */
interface SaveHolds {
  ms: number;
  longestTask: number;
  longestFrameGap: number;
}

/**
 * Watches the page's main thread: a message loop notes every gap between its
 * turns (the longest task that ran meanwhile) and a frame loop every gap
 * between frames; each SaveFile call records the longest of both around it.
 */
const installHoldProbe = () =>
  app.browser.execute(() => {
    const w = window as unknown as { saveHolds: SaveHolds[]; mathloomBridge: { call(n: string, a: unknown[]): Promise<unknown> } };
    const tasks: [number, number][] = [];
    const frames: [number, number][] = [];
    w.saveHolds = [];
    const channel = new MessageChannel();
    let lastTurn = performance.now();
    channel.port1.onmessage = () => {
      const now = performance.now();
      if (now - lastTurn > 4) tasks.push([lastTurn, now]);
      lastTurn = now;
      channel.port2.postMessage(null);
    };
    channel.port2.postMessage(null);
    let lastFrame = performance.now();
    const frame = (now: number) => {
      if (now - lastFrame > 17) frames.push([lastFrame, now]);
      lastFrame = now;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    const bridge = w.mathloomBridge;
    const call = bridge.call.bind(bridge);
    bridge.call = (name, args) => {
      const start = performance.now();
      const answered = call(name, args);
      if (name !== 'SaveFile') return answered;
      return answered.then((answer) => {
        const end = performance.now();
        setTimeout(() => {
          const longest = (gaps: [number, number][]) =>
            Math.max(0, ...gaps.filter(([from, to]) => to >= start && from <= end + 200).map(([from, to]) => to - from));
          w.saveHolds.push({ ms: end - start, longestTask: longest(tasks), longestFrameGap: longest(frames) });
        }, 250);
        return answer;
      });
    };
  });

it('holds the page for at most two frames while the 2,000-block note autosaves', async () => {
  const b = app.browser;
  await installHoldProbe();
  const holds = () => b.execute(() => (window as unknown as { saveHolds: SaveHolds[] }).saveHolds);
  // Opening a note counts as a change: the first autosave writes all of it.
  await openNoteRoute(b, long.fileId);
  await b.waitUntil(async () => (await holds()).length >= 1, { timeout: 60_000 });
  const field = `#block-${long.editedId} .box-content`;
  const editable = `#block-${long.editedId} [contenteditable="true"]`;
  const EDITS = 8;
  for (let i = 1; i <= EDITS; i++) {
    await b.execute((selector: string) => document.querySelector(selector)!.scrollIntoView({ block: 'center' }), field);
    await doubleClickToEdit(b, field, editable, 60_000);
    await b.keys('x');
    await b.waitUntil(async () => {
      await b.keys('Escape');
      return !(await b.$(editable).isExisting());
    });
    await b.waitUntil(async () => (await holds()).length >= i + 1, { timeout: 60_000 });
  }
  const [first, ...edited] = await holds();
  process.stdout.write(
    `bench page held during the first autosave of the 2,000-block note after opening it (WebKit; target <= 33 ms): ` +
      `longest task ${first.longestTask.toFixed(1)} ms, longest gap between frames ${first.longestFrameGap.toFixed(1)} ms, ` +
      `call to answer ${first.ms.toFixed(1)} ms (load average ${loadAverage()})\n`,
  );
  reportTimes('page held during an autosave of the 2,000-block note after an edit, longest task (WebKit; target <= 33 ms)', edited.map((h) => h.longestTask));
  reportTimes('page held during an autosave of the 2,000-block note after an edit, longest gap between frames (WebKit)', edited.map((h) => h.longestFrameGap));
  reportTimes('autosave of the 2,000-block note after an edit, call to answer (WebKit)', edited.map((h) => h.ms));
});
