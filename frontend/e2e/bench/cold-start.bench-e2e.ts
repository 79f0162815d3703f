// Cold start of the app beside a minimal WebKitGTK window showing the same
// page, both under the private X display of the end-to-end suite. A
// benchmark, not a test: it prints figures and fails only when a program
// does not run as it should.
//
//   yardstick: a window with a web view of the same size on the app's own
//              built page and its assets (frontend/dist, served through a
//              URI scheme of its own, no backend behind the page:
//              backend/tools/webview_yardstick.c, compiled here)
//   app:       the test build, once with an empty library and once with
//              10,000 notes; it quits once its first screen (the library
//              loaded and shown) has been painted
//
// Both are timed from process start to the page's first contentful paint
// (the paint entry's time on the page's clock), the first painted pixel;
// while the library loads that is the pulsing logo of the dashboard. The
// app's first screen with the library shown is printed on a line of its
// own. Target: the app's first painted pixel within 1.1x of the yardstick's.

import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, inject, it } from 'vitest';
import { loadAverage, median } from '../../bench/stats';
import { appBinary, homeDirs, type AppDirs } from '../harness';
import { writeLargeLibrary } from '../largeLibrary';

const RUNS = Number(process.env.COLD_START_RUNS ?? 7);
const YARDSTICK_SOURCE = resolve(__dirname, '..', '..', '..', 'backend', 'tools', 'webview_yardstick.c');
/** The built interface the app embeds (`make build TEST_HOOKS=ON` builds both). */
const DIST = resolve(__dirname, '..', '..', 'dist');

let work: string;
let yardstick: string;
/** A home holding a 10,000-note library; the runs with it share it (a start changes nothing of the library). */
let largeHome: AppDirs;

beforeAll(() => {
  work = mkdtempSync(join(tmpdir(), 'mathloom-cold-start-'));
  yardstick = join(work, 'webview_yardstick');
  const flags = spawnSync('pkg-config', ['--cflags', '--libs', 'webkit2gtk-4.1', 'gtk+-3.0'], { encoding: 'utf8' });
  if (flags.status !== 0) throw new Error(`pkg-config failed: ${flags.stderr}`);
  const built = spawnSync('cc', ['-O2', '-o', yardstick, YARDSTICK_SOURCE, ...flags.stdout.trim().split(/\s+/)], { encoding: 'utf8' });
  if (built.status !== 0) throw new Error(`the yardstick did not build: ${built.stderr}`);

  largeHome = homeDirs(join(work, 'large'));
  writeLargeLibrary(largeHome, { notes: 10_000 });
}, 300_000);

afterAll(() => rmSync(work, { recursive: true, force: true }));

interface Run {
  /** The program's start-up marks (its own and its page's), in ms since the process was started. */
  marks: Record<string, number>;
}

const FIRST_PAINT = 'page: first-contentful-paint';
const FIRST_SCREEN = 'page: first screen painted';

const MARKS_LINE = /^startup marks (.*)$/m;

/** A program's line of marks (its own stamps and its page's timings, all on the wall clock), relative to `startedAt`. */
function startupMarks(stdout: string, startedAt: number): Record<string, number> {
  const line = MARKS_LINE.exec(stdout);
  if (!line) return {};
  const { shell, page } = JSON.parse(line[1]) as {
    shell: Record<string, number>;
    page: { timeOrigin: number; marks: Record<string, number> };
  };
  const marks: Record<string, number> = { 'page clock origin': page.timeOrigin - startedAt };
  for (const [name, at] of Object.entries(shell)) marks[`shell: ${name}`] = at - startedAt;
  for (const [name, at] of Object.entries(page.marks)) marks[`page: ${name}`] = page.timeOrigin + at - startedAt;
  return marks;
}

/** Runs the program in the given home, else a fresh one, and answers its marks once it has ended. */
function timedRun(binary: string, args: string[], extraEnv: Record<string, string>, home?: AppDirs): Promise<Run> {
  const dirs = home ?? homeDirs(mkdtempSync(join(tmpdir(), 'mathloom-bench-')));
  const env = {
    PATH: process.env.PATH,
    LANG: 'C.UTF-8',
    ...inject('desktopEnv'),
    HOME: dirs.home,
    XDG_CONFIG_HOME: dirs.config,
    XDG_CACHE_HOME: dirs.cache,
    XDG_DATA_HOME: dirs.data,
    XDG_RUNTIME_DIR: dirs.runtime,
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    // No test touches the internet: the update check goes to a closed local port.
    MATHLOOM_UPDATE_URL: 'http://127.0.0.1:9/updates/latest.json',
    ...extraEnv,
  };
  return new Promise((resolveRun, reject) => {
    const startedAt = performance.timeOrigin + performance.now();
    const child = spawn(binary, args, { env, stdio: ['ignore', 'pipe', 'ignore'] });
    let stdout = '';
    child.stdout.setEncoding('utf8').on('data', (chunk: string) => (stdout += chunk));
    const timer = setTimeout(() => child.kill('SIGKILL'), 60_000);
    child.once('error', reject);
    child.once('close', (code, signal) => {
      clearTimeout(timer);
      if (!home) rmSync(dirs.home, { recursive: true, force: true });
      if (code !== 0) return reject(new Error(`${binary} ended with ${code ?? signal}`));
      const marks = startupMarks(stdout, startedAt);
      if (!(FIRST_PAINT in marks)) return reject(new Error(`${binary} ended without reporting its first contentful paint`));
      resolveRun({ marks });
    });
  });
}

const QUIT_AFTER_FIRST_SCREEN = { MATHLOOM_QUIT_AFTER_FIRST_SCREEN: '1' };

/** An app run must have ended at its first painted screen, not for some other reason. */
async function appRun(home?: AppDirs): Promise<Run> {
  const run = await timedRun(appBinary, [], QUIT_AFTER_FIRST_SCREEN, home);
  if (!(FIRST_SCREEN in run.marks)) throw new Error('the app ended without reporting its first painted screen');
  return run;
}

const yardstickRun = () => timedRun(yardstick, [DIST], {});

/** Each mark's median over the runs, one column per kind of run ("-": not marked), earliest first in `orderBy`. */
function breakdown(columns: [string, Run[]][], orderBy: Run[]): string[] {
  const names = [...new Set(columns.flatMap(([, runs]) => runs.flatMap((run) => Object.keys(run.marks))))];
  const medianOf = (runs: Run[], name: string) => median(runs.map((run) => run.marks[name]).filter((v) => v !== undefined));
  // A mark that `orderBy` lacks takes its place by the first column's time.
  const order = (name: string) => (name in (orderBy[0]?.marks ?? {}) ? medianOf(orderBy, name) : medianOf(columns[0][1], name));
  names.sort((a, b) => order(a) - order(b));
  const cell = (value: number) => (Number.isNaN(value) ? '-' : value.toFixed(0));
  return [
    `  where the time goes (median ms since process start: ${columns.map(([label]) => label).join(' / ')}):`,
    ...names.map((name) => `    ${name}: ${columns.map(([, runs]) => cell(medianOf(runs, name))).join(' / ')}`),
  ];
}

it('measures cold start beside a minimal WebKitGTK window showing the same page', async () => {
  const runs = { empty: [] as Run[], large: [] as Run[], yardstick: [] as Run[] };
  // One warm-up each fills the page cache, so that every timed run is the
  // same kind of start; then they alternate, so that machine load hits all.
  await appRun(largeHome);
  await yardstickRun();
  for (let i = 0; i < RUNS; i++) {
    runs.yardstick.push(await yardstickRun());
    runs.empty.push(await appRun());
    runs.yardstick.push(await yardstickRun());
    runs.large.push(await appRun(largeHome));
  }
  const times = (kind: Run[], mark: string) => kind.map((run) => run.marks[mark]);
  const yard = median(times(runs.yardstick, FIRST_PAINT));
  const fmt = (values: number[]) => values.map((v) => v.toFixed(0)).join(' ');
  const line = (label: string, values: number[]) =>
    `  ${label}: median ${median(values).toFixed(0)} ms, ${(median(values) / yard).toFixed(2)}x the yardstick  [${fmt(values)}]`;
  console.log(
    [
      `bench cold start over ${RUNS} runs each (load average ${loadAverage()}):`,
      `  minimal WebKitGTK window on the same page, to its first painted pixel (yardstick): median ${yard.toFixed(0)} ms  [${fmt(times(runs.yardstick, FIRST_PAINT))}]`,
      line('mathloom, empty library, to its first painted pixel', times(runs.empty, FIRST_PAINT)),
      line('mathloom, 10,000 notes, to its first painted pixel', times(runs.large, FIRST_PAINT)),
      '  target: at most 1.10x',
      '  the first screen with the library shown, beside the same yardstick (no target):',
      line('mathloom, empty library, to the first screen painted with the library shown', times(runs.empty, FIRST_SCREEN)),
      line('mathloom, 10,000 notes, to the first screen painted with the library shown', times(runs.large, FIRST_SCREEN)),
      ...breakdown([
        ['yardstick', runs.yardstick],
        ['empty library', runs.empty],
        ['10,000 notes', runs.large],
      ], runs.empty),
    ].join('\n'),
  );
}, 900_000);
