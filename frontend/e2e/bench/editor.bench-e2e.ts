// The editor page in WebKit, to the painted frame: opening a long note, the
// cost of a keystroke in a paragraph of a long and of a short note and in a
// single field of 5,000 characters with 100 formulas, each beside a plain
// editable element holding the same text, and the memory of the app with an
// empty and with the long note open. A benchmark: it prints figures.

import { readdirSync, readFileSync } from 'node:fs';
import { afterAll, beforeAll, it } from 'vitest';
import { loadAverage, percentile, reportTickTimes, reportTimes, tickPercentile } from '../../bench/stats';
import { doubleClickToEdit } from '../editMode';
import { openNoteRoute, writeNote, type NoteFile } from '../editorPage';
import { appBinary, launchApp, type RunningApp } from '../harness';
import { fieldWithFormulas } from '../../src/editor/bench/fixtures';
import { longNote } from './longNote';

let app: RunningApp;
let big: NoteFile & { editedId: number };
let small: NoteFile & { editedId: number };
let empty: NoteFile;
let longField: NoteFile & { editedId: number };

beforeAll(async () => {
  app = await launchApp({
    prepare: (dirs) => {
      const note = longNote();
      big = { ...writeNote(dirs, 'Long', note.blocks), editedId: note.editedId };
      const short = longNote(5); // 20 blocks
      small = { ...writeNote(dirs, 'Short', short.blocks), editedId: short.editedId };
      empty = writeNote(dirs, 'Empty', []);
      const fieldBlock = { id: 1, type: 'paragraph', title: '', content: fieldWithFormulas(100, 5_000, 20), heading: 'paragraph', children: null };
      longField = { ...writeNote(dirs, 'Field', [fieldBlock]), editedId: fieldBlock.id };
    },
  });
  await app.browser.$('.dashboard').waitForExist();
});
afterAll(async () => {
  await app?.close();
});

/**
 * Time from the route change until the first card is painted with every
 * block in view drawn for real (no stand-in left in the visible part of the
 * canvas) and its formulas typeset (fields typeset as they mount).
 */
async function openTime(fileId: string): Promise<number> {
  const b = app.browser;
  await b.execute(() => {
    window.location.hash = '#/';
  });
  await b.$('.dashboard').waitForExist();
  return b.executeAsync((id: string, done: (ms: number) => void) => {
    const start = performance.now();
    const look = () => {
      const card = document.querySelector('.canvas .note-container');
      const canvas = document.querySelector('.canvas');
      if (!card || !canvas) return requestAnimationFrame(look);
      void (card as HTMLElement).offsetHeight; // layout now
      const viewBottom = canvas.getBoundingClientRect().bottom;
      const standInInView = [...document.querySelectorAll('.canvas .block-standin')].some((e) => e.getBoundingClientRect().top < viewBottom);
      if (standInInView) return requestAnimationFrame(look);
      requestAnimationFrame(() => {
        // A message posted from the frame callback runs once that frame is
        // painted. The channel is closed after it: WebKit delivers every
        // message more slowly for each channel left open.
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
          channel.port1.close();
          done(performance.now() - start);
        };
        channel.port2.postMessage(0);
      });
    };
    window.location.hash = `#/note/${encodeURIComponent(id)}`;
    requestAnimationFrame(look);
  }, fileId);
}

/** Installs the key timer: each keydown until its frame is painted. */
async function installKeyTimer() {
  await app.browser.execute(() => {
    const w = window as unknown as { keyTimes: number[] };
    w.keyTimes = [];
    document.addEventListener(
      'keydown',
      () => {
        const start = performance.now();
        requestAnimationFrame(() => {
          // Closed after its message, as in openTime: open channels would slow each later sample down.
          const channel = new MessageChannel();
          channel.port1.onmessage = () => {
            channel.port1.close();
            w.keyTimes.push(performance.now() - start);
          };
          channel.port2.postMessage(0);
        });
      },
      true,
    );
  });
}

async function typeAndTime(keys: number): Promise<number[]> {
  const b = app.browser;
  await b.execute(() => {
    (window as unknown as { keyTimes: number[] }).keyTimes = [];
  });
  for (let i = 0; i < keys; i++) await b.keys(i % 2 === 0 ? 'a' : 'b');
  await b.waitUntil(() => b.execute((count: number) => (window as unknown as { keyTimes: number[] }).keyTimes.length >= count, keys));
  return b.execute(() => (window as unknown as { keyTimes: number[] }).keyTimes);
}

async function keystrokes(note: NoteFile & { editedId: number }, label: string, target = '') {
  const b = app.browser;
  await openNoteRoute(b, note.fileId);
  const field = `#block-${note.editedId} .box-content`;
  await b.execute((selector: string) => document.querySelector(selector)!.scrollIntoView({ block: 'center' }), field);
  await doubleClickToEdit(b, field, `#block-${note.editedId} [contenteditable="true"]`, 60_000);
  const times = (await typeAndTime(60)).slice(10);
  const fieldName = `editor keystroke to painted frame, ${label} (WebKit)`;
  reportTimes(fieldName, times);
  reportTickTimes(fieldName, times);
  // The yardstick: a plain editable element with the same text in the same
  // place, under the field in the note's card, styled as a block's text, so
  // that the engine lays out and paints the same page around both.
  const text = await b.execute((id: number) => document.querySelector(`#block-${id} [contenteditable="true"]`)!.textContent, note.editedId);
  // Escape ends the edit and leaves the block where it is (a formula preview at the caret takes the first one).
  const editable = `#block-${note.editedId} [contenteditable="true"]`;
  await b.waitUntil(async () => {
    await b.keys('Escape');
    return !(await b.$(editable).isExisting());
  });
  // The typed text is saved first, so that the save does not fall among the yardstick's keystrokes.
  await b.$('.save-dot.saved').waitForExist({ timeout: 60_000 });
  await b.execute(
    (content: string, id: number) => {
      const plain = document.createElement('div');
      plain.id = 'plain-yardstick';
      plain.className = 'box-content';
      plain.contentEditable = 'true';
      plain.textContent = content ?? '';
      document.querySelector(`#block-${id} .rich-text-field`)!.after(plain);
      plain.focus();
      const range = document.createRange();
      range.selectNodeContents(plain);
      range.collapse(false);
      getSelection()!.removeAllRanges();
      getSelection()!.addRange(range);
    },
    text,
    note.editedId,
  );
  const plainTimes = (await typeAndTime(60)).slice(10);
  const plainName = `plain contenteditable keystroke to painted frame, same text in the same card, ${label} (WebKit)`;
  reportTimes(plainName, plainTimes);
  reportTickTimes(plainName, plainTimes);
  await b.execute(() => document.getElementById('plain-yardstick')?.remove());
  const ratio = (at: (samples: number[], p: number) => number, p: number) => (at(times, p) / at(plainTimes, p)).toFixed(2);
  process.stdout.write(
    `bench editor keystroke / plain element, ${label}${target}: median ${ratio(percentile, 50)}x, p95 ${ratio(percentile, 95)}x; ` +
      `within the tick: median ${ratio(tickPercentile, 50)}x, p95 ${ratio(tickPercentile, 95)}x\n`,
  );
  return times;
}

/**
 * Proportional set size of the app process and of its WebKit helper
 * processes, in MB, and the memory only they hold: the shared libraries'
 * part of PSS changes with whatever else runs on the machine.
 */
function appPssMb(): { app: number; web: number; private: number } {
  const pids = readdirSync('/proc').filter((d) => /^\d+$/.test(d));
  const parentOf = new Map<string, string>();
  for (const pid of pids) {
    try {
      parentOf.set(pid, readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
    } catch {
      // gone
    }
  }
  const mine = pids.filter((pid) => {
    try {
      const environ = readFileSync(`/proc/${pid}/environ`, 'utf8');
      return readFileSync(`/proc/${pid}/cmdline`, 'utf8').startsWith(appBinary) && environ.includes(`HOME=${app.dirs.home}\0`);
    } catch {
      return false;
    }
  });
  const family = new Set(mine);
  let grew = true;
  while (grew) {
    grew = false;
    for (const [pid, parent] of parentOf) if (family.has(parent) && !family.has(pid)) family.add(pid), (grew = true);
  }
  const kb = { app: 0, web: 0, private: 0 };
  const field = (rollup: string, name: string) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm').exec(rollup)?.[1] ?? 0);
  for (const pid of family) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      kb[mine.includes(pid) ? 'app' : 'web'] += field(rollup, 'Pss');
      kb.private += field(rollup, 'Private_Clean') + field(rollup, 'Private_Dirty');
    } catch {
      // gone
    }
  }
  return { app: kb.app / 1024, web: kb.web / 1024, private: kb.private / 1024 };
}

/**
 * The memory the app holds once it has settled, not what a moment after
 * opening happens to hold: garbage of the opening (the answer's text, the
 * parse) stays until the engine's collector runs, and the app returns the
 * memory it freed once the bridge has been quiet. Read each second until the
 * figure has held still for a while.
 */
async function settledPss(label: string): Promise<void> {
  const STEADY_READINGS = 8;
  const readings: number[] = [];
  let last = appPssMb();
  for (const deadline = Date.now() + 90_000; Date.now() < deadline; ) {
    last = appPssMb();
    readings.push(last.app + last.web);
    const recent = readings.slice(-STEADY_READINGS);
    if (recent.length === STEADY_READINGS && Math.max(...recent) - Math.min(...recent) < 1) break;
    await new Promise((resolve) => setTimeout(resolve, 1000));
  }
  const total = last.app + last.web;
  process.stdout.write(
    `bench editor memory (PSS, app + web processes, settled), ${label}: ${total.toFixed(1)} MB ` +
      `(app ${last.app.toFixed(1)} MB, web ${last.web.toFixed(1)} MB, private to them ${last.private.toFixed(1)} MB; ` +
      `${readings[0].toFixed(1)} MB at once; load average ${loadAverage()})\n`,
  );
}

it('opens a 2,000-block note, holds it in memory, and types in it', async () => {
  await openNoteRoute(app.browser, empty.fileId, '.canvas .empty-hint');
  await settledPss('empty note');
  const opens: number[] = [];
  for (let i = 0; i < 6; i++) opens.push(await openTime(big.fileId));
  reportTimes('editor open 2,000-block note to first card painted (WebKit)', opens.slice(1));
  await settledPss('2,000-block note');
  await installKeyTimer();
  const long = await keystrokes(big, '2,000-block note', ' (target <= 1.5)');
  const short = await keystrokes(small, '20-block note');
  await keystrokes(longField, 'field of 5,000 characters with 100 formulas', ' (target <= 1.5)');
  const growth = (at: (samples: number[], p: number) => number, p: number) => (at(long, p) / at(short, p)).toFixed(2);
  process.stdout.write(
    `bench editor keystroke, 2,000-block / 20-block note (target <= 1.2): median ${growth(percentile, 50)}x, p95 ${growth(percentile, 95)}x; ` +
      `within the tick: median ${growth(tickPercentile, 50)}x, p95 ${growth(tickPercentile, 95)}x\n`,
  );
});
