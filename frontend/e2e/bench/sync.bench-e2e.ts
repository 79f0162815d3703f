// Note sync at scale, timed in the application's WebKit view against the
// local cloud API (e2e/cloudServer.ts): a refresh from the Cloud view's
// button over 1,000 synced notes of which 10 changed here and 10 in the
// cloud since the last refresh (target 3 s or less), beside a refresh with
// nothing changed; and the push that follows a save of the 2,000-block note
// (e2e/bench/longNote.ts), beside that save itself. A benchmark: it prints
// figures.

import { randomUUID } from 'node:crypto';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { loadAverage, median, reportTimes } from '../../bench/stats';
import { startAuthServer, type AuthServer } from '../authServer';
import { signInThroughWindow } from '../cloudSession';
import { writeNote, type NoteFile } from '../editorPage';
import { launchApp, type RunningApp } from '../harness';
import { longNote } from './longNote';

const NOTES = 1000;
const CHANGED = 10;
const RUNS = 5;
const PUSH_RUNS = 10;
const EMAIL = 'bench@example.test';
const PASSWORD = 'bench password';
const SETTINGS = { defaultFont: 'serif', skin: 'formal', customColors: null };

let auth: AuthServer;
let app: RunningApp;
let long: NoteFile;
const notes: { id: string; path: string }[] = [];

const paragraphs = (i: number, version: string) =>
  Array.from({ length: 5 }, (_, k) => ({
    id: k + 1,
    type: 'paragraph',
    title: '',
    content: `<p>Note ${i}, paragraph ${k} (${version}): $\\sum_{j=1}^{${i}} j = \\frac{${i}(${i}+1)}{2}$</p>`,
    heading: 'paragraph',
    children: null,
  }));

/** Adds 1,000 small notes with UUID ids to the index directly. */
function writeLibrary(appData: string) {
  const filesDir = join(appData, 'files');
  mkdirSync(filesDir, { recursive: true });
  const files = Array.from({ length: NOTES }, (_, i) => {
    const id = randomUUID();
    const path = join(filesDir, `${id}.mathloom`);
    writeFileSync(path, JSON.stringify({ version: 1, fileId: id, blocks: paragraphs(i, 'first'), settings: SETTINGS, savedAt: '' }));
    notes.push({ id, path });
    return { id, name: `Note ${i}`, path, folderId: null, addedAt: '2026-01-01T00:00:00', lastOpenedAt: '', preview: '' };
  });
  const index = join(appData, 'library.json');
  const existing = JSON.parse(readFileSync(index, 'utf8')) as { folders: unknown[]; files: unknown[] };
  writeFileSync(index, JSON.stringify({ folders: existing.folders, files: [...existing.files, ...files] }, null, 2));
}

const userId = () => auth.users.get(EMAIL)!.id;

/** Reads notes through the page's bridge, in batches. */
async function readNotes(paths: string[]): Promise<{ blocks: unknown; settings: unknown }[]> {
  const answers: { blocks: unknown; settings: unknown }[] = [];
  for (let i = 0; i < paths.length; i += 100) {
    const batch = (await app.callAll(paths.slice(i, i + 100).map((path) => ['OpenFile', path]))) as { blocks: unknown; settings: unknown }[];
    answers.push(...batch);
  }
  return answers;
}

/** Clicks "Refresh cloud" and times it in the page, from the click until the view says the refresh ended. */
const timedRefresh = () =>
  app.browser.executeAsync((done: (ms: number) => void) => {
    const button = document.querySelector<HTMLButtonElement>('button[aria-label="Refresh cloud"]')!;
    const start = performance.now();
    let seenBusy = false;
    button.click();
    const check = () => {
      const busy = document.querySelector('.cloud-status') !== null || button.disabled;
      seenBusy ||= busy;
      if (seenBusy && !busy) done(performance.now() - start);
      else setTimeout(check, 2);
    };
    setTimeout(check, 0);
  });

const questionShown = () => app.browser.$('div[role="dialog"]').isExisting();

beforeAll(async () => {
  auth = await startAuthServer();
  auth.addUser(EMAIL, PASSWORD);
  app = await launchApp({
    prepare: (dirs) => {
      long = writeNote(dirs, 'Long note', longNote().blocks);
      writeLibrary(dirs.appData);
    },
    env: { MATHLOOM_AUTH_URL: auth.baseUrl, MATHLOOM_API_BASE: auth.baseUrl, MATHLOOM_WEBSITE_URL: auth.baseUrl },
  });
  await app.browser.setTimeout({ script: 300_000 });
  await app.browser.$('.dashboard').waitForExist();
  // The cloud holds what this device holds, as after an earlier refresh on another device.
  const local = await readNotes(notes.map((note) => note.path));
  notes.forEach((note, i) => auth.cloud.seed(userId(), note.id, { name: `Note ${i}`, blocks: local[i].blocks, settings: local[i].settings, savedAt: '' }));
  // Signing in refreshes: every note is found equal and its agreement recorded.
  await signInThroughWindow(app, EMAIL, PASSWORD);
  await app.browser.waitUntil(
    async () => {
      const stored = await app.browser.execute(() => localStorage.getItem('mathloom:sync-baselines') ?? '{}');
      return Object.keys(JSON.parse(stored)).length === NOTES;
    },
    { timeout: 300_000, timeoutMsg: 'the first refresh never recorded every note' },
  );
  await app.browser.$('//div[contains(@class,"view-switch")]/button[starts-with(normalize-space(),"Cloud")]').click();
  await app.browser.$('button[aria-label="Refresh cloud"]').waitForEnabled({ timeout: 300_000 });
}, 900_000);

afterAll(async () => {
  await app?.close();
  await auth?.close();
});

it('refreshes 1,000 synced notes with 10 changed on each side', async () => {
  const changed: number[] = [];
  const unchanged: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    // Different notes each run: 10 edited here (saved while the cloud was not told), 10 in the cloud.
    const here = notes.slice(run * 2 * CHANGED, run * 2 * CHANGED + CHANGED);
    const there = notes.slice(run * 2 * CHANGED + CHANGED, (run + 1) * 2 * CHANGED);
    const version = `run ${run}`;
    await app.callAll(here.map((note) => ['SaveFile', note.path, paragraphs(notes.indexOf(note), `${version} here`), SETTINGS]));
    for (const note of there) {
      auth.cloud.seed(userId(), note.id, { name: `Note ${notes.indexOf(note)}`, blocks: paragraphs(notes.indexOf(note), `${version} there`), settings: SETTINGS, savedAt: '' });
    }
    const putsBefore = auth.cloud.puts.length;
    changed.push(await timedRefresh());
    expect(await questionShown()).toBe(false);
    // Each side got the other's edits, and nothing else was sent.
    expect(auth.cloud.puts.slice(putsBefore).map((put) => put.noteId).sort()).toEqual(here.map((note) => note.id).sort());
    for (const note of here) expect(JSON.stringify(auth.cloud.notesOf(userId()).get(note.id)!.blocks)).toContain(`${version} here`);
    for (const answer of await readNotes(there.map((note) => note.path))) expect(JSON.stringify(answer.blocks)).toContain(`${version} there`);

    const putsBeforeQuiet = auth.cloud.puts.length;
    unchanged.push(await timedRefresh());
    expect(auth.cloud.puts.length).toBe(putsBeforeQuiet);
  }
  reportTimes(`sync refresh, ${NOTES} synced notes, ${CHANGED} changed here and ${CHANGED} in the cloud, click to end (WebKit, local cloud API; target <= 3000 ms)`, changed);
  reportTimes(`sync refresh, ${NOTES} synced notes, nothing changed (yardstick, same run)`, unchanged);
  process.stdout.write(`bench refresh with changes / refresh without: ${(median(changed) / median(unchanged)).toFixed(2)}x at the median (load average ${loadAverage()})\n`);
});

it('pushes the 2,000-block note after a save', async () => {
  await app.browser.execute(() => void (window.location.hash = '#/test/sync-bench'));
  await app.browser.waitUntil(() => app.browser.execute(() => 'syncBench' in window), { timeoutMsg: 'the sync benchmark page never appeared' });
  const answer = await app.browser.executeAsync(
    (fileId: string, runs: number, done: (result: string) => void) => {
      const bench = (window as unknown as { syncBench: { timePush(id: string, n: number): Promise<unknown> } }).syncBench;
      bench.timePush(fileId, runs).then(
        (times) => done(JSON.stringify(times)),
        (error: unknown) => done(JSON.stringify({ error: String(error) })),
      );
    },
    long.fileId,
    PUSH_RUNS,
  );
  const times = JSON.parse(answer) as { save: number[]; fingerprint: number[]; push: number[]; bytes: number; error?: string };
  if (times.error) throw new Error(times.error);
  expect(JSON.stringify(auth.cloud.notesOf(userId()).get(long.fileId)!.blocks)).toContain(`Edited ${PUSH_RUNS - 1}`);
  const mb = (times.bytes / 1e6).toFixed(1);
  reportTimes(`push after a save of the 2,000-block note (${mb} MB as JSON), from the call to the stored baseline (WebKit, local cloud API)`, times.push);
  reportTimes('the fingerprint of the whole note read from its file, no block digest known (as a refresh computes it)', times.fingerprint);
  reportTimes('the save of the same note from the page (yardstick, same run)', times.save);
  process.stdout.write(`bench push / save ratio: ${(median(times.push) / median(times.save)).toFixed(2)}x at the median (load average ${loadAverage()})\n`);
});
