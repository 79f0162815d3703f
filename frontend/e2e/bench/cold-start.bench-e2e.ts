// Cold start of the app beside WebKitGTK's MiniBrowser, both under the
// private X display of the end-to-end suite. A benchmark, not a test: it
// prints figures and fails only when a program does not run at all.
//
//   app:         process start until the interface has received its first
//                bridge answer (the test build quits right then)
//   MiniBrowser: process start until it has loaded the same built page from
//                disk (--exit-after-load)
//
// Both are timed until their process exits, each with a fresh home.

import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { inject, it } from 'vitest';
import { appBinary } from '../harness';

const RUNS = Number(process.env.COLD_START_RUNS ?? 7);
const MINIBROWSER = process.env.MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const PAGE = resolve(__dirname, '..', '..', 'dist', 'index.html');

function timedRun(binary: string, args: string[], extraEnv: Record<string, string>): Promise<number> {
  const home = mkdtempSync(join(tmpdir(), 'mathloom-bench-'));
  const runtime = join(home, 'runtime');
  mkdirSync(runtime, { mode: 0o700 });
  const env = {
    PATH: process.env.PATH,
    LANG: 'C.UTF-8',
    ...inject('desktopEnv'),
    HOME: home,
    XDG_CONFIG_HOME: join(home, '.config'),
    XDG_CACHE_HOME: join(home, '.cache'),
    XDG_DATA_HOME: join(home, '.local', 'share'),
    XDG_RUNTIME_DIR: runtime,
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    // No test touches the internet: the update check goes to a closed local port.
    MATHLOOM_UPDATE_URL: 'http://127.0.0.1:9/updates/latest.json',
    ...extraEnv,
  };
  return new Promise((resolveTime, reject) => {
    const started = process.hrtime.bigint();
    const child = spawn(binary, args, { env, stdio: 'ignore' });
    const timer = setTimeout(() => child.kill('SIGKILL'), 60_000);
    child.once('error', reject);
    child.once('exit', (code, signal) => {
      clearTimeout(timer);
      rmSync(home, { recursive: true, force: true });
      if (code !== 0) return reject(new Error(`${binary} ended with ${code ?? signal}`));
      resolveTime(Number(process.hrtime.bigint() - started) / 1e6);
    });
  });
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

it('measures cold start', async () => {
  if (!existsSync(MINIBROWSER)) throw new Error(`MiniBrowser not found at ${MINIBROWSER}`);
  const app: number[] = [];
  const mini: number[] = [];
  // One warm-up each fills the page cache, so that every timed run is the
  // same kind of start; then the two alternate, so that machine load hits both.
  await timedRun(appBinary, [], { MATHLOOM_QUIT_AFTER_FIRST_ANSWER: '1' });
  await timedRun(MINIBROWSER, ['--exit-after-load', `file://${PAGE}`], {});
  for (let i = 0; i < RUNS; i++) {
    app.push(await timedRun(appBinary, [], { MATHLOOM_QUIT_AFTER_FIRST_ANSWER: '1' }));
    mini.push(
      await timedRun(
        MINIBROWSER,
        ['--exit-after-load', '--allow-file-access-from-file-urls=true', `file://${PAGE}`],
        {},
      ),
    );
  }
  const a = median(app);
  const m = median(mini);
  const fmt = (values: number[]) => values.map((v) => v.toFixed(0)).join(' ');
  console.log(
    [
      `cold start over ${RUNS} runs (ms):`,
      `  mathloom to first bridge answer: median ${a.toFixed(0)}  [${fmt(app)}]`,
      `  MiniBrowser to page loaded:      median ${m.toFixed(0)}  [${fmt(mini)}]`,
      `  ratio ${(a / m).toFixed(2)} (target at most 1.30)`,
    ].join('\n'),
  );
}, 600_000);
