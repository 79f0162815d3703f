// The editor page in WebKit, to the painted frame: opening a long note, and
// the memory of the app with an empty and with the long note open. A
// benchmark: it prints figures.

import { readdirSync, readFileSync } from 'node:fs';
import { afterAll, beforeAll, it } from 'vitest';
import { reportTimes } from '../../bench/stats';
import { openNoteRoute, writeNote, type NoteFile } from '../editorPage';
import { appBinary, launchApp, type RunningApp } from '../harness';
import { longNote } from './longNote';

let app: RunningApp;
let big: NoteFile;
let empty: NoteFile;

beforeAll(async () => {
  app = await launchApp({
    prepare: (dirs) => {
      big = writeNote(dirs, 'Long', longNote().blocks);
      empty = writeNote(dirs, 'Empty', []);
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
        // A message posted from the frame callback runs once that frame is painted.
        const channel = new MessageChannel();
        channel.port1.onmessage = () => done(performance.now() - start);
        channel.port2.postMessage(0);
      });
    };
    window.location.hash = `#/note/${encodeURIComponent(id)}`;
    requestAnimationFrame(look);
  }, fileId);
}

/** Proportional set size of the app and its WebKit helper processes, in MB. */
function appPssMb(): number {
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
  let kb = 0;
  for (const pid of family) {
    try {
      const match = /^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
      if (match) kb += Number(match[1]);
    } catch {
      // gone
    }
  }
  return kb / 1024;
}

it('opens a 2,000-block note and holds it in memory', async () => {
  await openNoteRoute(app.browser, empty.fileId, '.canvas .empty-hint');
  process.stdout.write(`bench editor memory (PSS, app + web processes), empty note: ${appPssMb().toFixed(1)} MB\n`);
  const opens: number[] = [];
  for (let i = 0; i < 6; i++) opens.push(await openTime(big.fileId));
  reportTimes('editor open 2,000-block note to first card painted (WebKit)', opens.slice(1));
  process.stdout.write(`bench editor memory (PSS, app + web processes), 2,000-block note: ${appPssMb().toFixed(1)} MB\n`);
});
