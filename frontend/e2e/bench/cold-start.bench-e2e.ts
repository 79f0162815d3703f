// Cold start of the app beside a minimal WebKitGTK window, both under the
// private X display of the end-to-end suite. A benchmark, not a test: it
// prints figures and fails only when a program does not run at all.
//
//   app:       process start until the interface has received its first
//              bridge answer (the test build quits right then)
//   yardstick: process start until a window with a web view of the same size
//              has painted the first frame of a tiny page
//              (backend/tools/webview_yardstick.c, compiled here)
//
// Both are timed until their process exits, the app once with an empty
// library and once with 10,000 notes. Target: the app within 1.1x.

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

/** Runs the program in the given home, else a fresh one, and answers ms until it exits. */
function timedRun(binary: string, extraEnv: Record<string, string>, home?: AppDirs): Promise<number> {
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
  return new Promise((resolveTime, reject) => {
    const started = process.hrtime.bigint();
    const child = spawn(binary, [], { env, stdio: 'ignore' });
    const timer = setTimeout(() => child.kill('SIGKILL'), 60_000);
    child.once('error', reject);
    child.once('exit', (code, signal) => {
      clearTimeout(timer);
      if (!home) rmSync(dirs.home, { recursive: true, force: true });
      if (code !== 0) return reject(new Error(`${binary} ended with ${code ?? signal}`));
      resolveTime(Number(process.hrtime.bigint() - started) / 1e6);
    });
  });
}

const QUIT_AFTER_FIRST_ANSWER = { MATHLOOM_QUIT_AFTER_FIRST_ANSWER: '1' };

it('measures cold start beside a minimal WebKitGTK window', async () => {
  const runs = { empty: [] as number[], large: [] as number[], yardstick: [] as number[] };
  // One warm-up each fills the page cache, so that every timed run is the
  // same kind of start; then they alternate, so that machine load hits all.
  await timedRun(appBinary, QUIT_AFTER_FIRST_ANSWER, largeHome);
  await timedRun(yardstick, {});
  for (let i = 0; i < RUNS; i++) {
    runs.yardstick.push(await timedRun(yardstick, {}));
    runs.empty.push(await timedRun(appBinary, QUIT_AFTER_FIRST_ANSWER));
    runs.yardstick.push(await timedRun(yardstick, {}));
    runs.large.push(await timedRun(appBinary, QUIT_AFTER_FIRST_ANSWER, largeHome));
  }
  const yard = median(runs.yardstick);
  const fmt = (values: number[]) => values.map((v) => v.toFixed(0)).join(' ');
  const line = (label: string, values: number[]) =>
    `  ${label}: median ${median(values).toFixed(0)} ms, ${(median(values) / yard).toFixed(2)}x the yardstick  [${fmt(values)}]`;
  console.log(
    [
      `bench cold start over ${RUNS} runs each (load average ${loadAverage()}):`,
      `  minimal WebKitGTK window to its first painted frame (yardstick): median ${yard.toFixed(0)} ms  [${fmt(runs.yardstick)}]`,
      line('mathloom, empty library, to the first bridge answer', runs.empty),
      line('mathloom, 10,000 notes, to the first bridge answer', runs.large),
      '  target: at most 1.10x',
    ].join('\n'),
  );
}, 900_000);
