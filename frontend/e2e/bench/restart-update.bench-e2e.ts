// "Restart & update" to the new version's window, beside a cold start of the
// app in the same run. A benchmark, not a test: it prints figures and fails
// only when a step does not happen at all.
//
//   restart:    the click on "Restart & update" until the started version
//               has answered its interface's first bridge call (the test
//               build quits right then): the old window saves and quits,
//               the installer waits for its single-instance lock as the
//               real one does, and starts the app with "--updated"
//   cold start: a start of the same executable with the same folders until
//               that same first answer, timed the same way
//
// The installer is a stand-in script (installing is the packaging test's
// subject): the figure is what the app adds to an installer's own time.

import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { it } from 'vitest';
import { loadAverage, median } from '../../bench/stats';
import { appBinary, launchApp, type RunningApp } from '../harness';
import { startUpdateServer } from '../updateServer';

const RUNS = Number(process.env.RESTART_RUNS ?? 5);
const NEXT = '99.0.0';

/** Waits for the installer to start the app, then writes when that run ended (ms since the epoch). */
function restartingInstaller(runtimeDir: string, record: string): Buffer {
  return Buffer.from(
    [
      '#!/bin/sh',
      `flock -w 30 '${runtimeDir}/mathloom-notes-app.lock' true || exit 1`,
      `MATHLOOM_QUIT_AFTER_FIRST_ANSWER=1 '${appBinary}' --updated`,
      `echo "$? $(date +%s%N)" > '${record}'`,
      '',
    ].join('\n'),
  );
}

/** Polls for a file without blocking the event loop. */
async function waitForFile(path: string, timeoutMs: number): Promise<string> {
  const deadline = Date.now() + timeoutMs;
  while (!existsSync(path)) {
    if (Date.now() > deadline) throw new Error(`${path} never appeared`);
    await new Promise((r) => setTimeout(r, 5));
  }
  // Written by one echo: wait until its line is whole.
  for (;;) {
    const text = readFileSync(path, 'utf8');
    if (text.endsWith('\n')) return text;
    await new Promise((r) => setTimeout(r, 5));
  }
}

function coldStart(env: NodeJS.ProcessEnv): Promise<number> {
  return new Promise((resolveTime, reject) => {
    const started = Date.now();
    const child = spawn(appBinary, [], { env: { ...env, MATHLOOM_QUIT_AFTER_FIRST_ANSWER: '1' }, stdio: 'ignore' });
    const timer = setTimeout(() => child.kill('SIGKILL'), 60_000);
    child.once('error', reject);
    child.once('exit', (code, signal) => {
      clearTimeout(timer);
      if (code !== 0) return reject(new Error(`the cold start ended with ${code ?? signal}`));
      resolveTime(Date.now() - started);
    });
  });
}

it('measures restart & update to the new window', async () => {
  const restart: number[] = [];
  const cold: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    const host = await startUpdateServer();
    let app: RunningApp | undefined;
    try {
      let record = '';
      app = await launchApp({
        env: host.env,
        prepare: (dirs) => {
          record = join(dirs.home, 'restarted');
          host.publish({ version: NEXT, installer: { body: restartingInstaller(dirs.runtime, record) } });
        },
      });
      const button = (label: string) =>
        app!.browser.$(`//div[contains(@class,"update-banner")]//button[normalize-space()="${label}"]`);
      await button('Update now').waitForDisplayed({ timeout: 60_000 });
      await button('Update now').click();
      await button('Restart & update').waitForDisplayed({ timeout: 60_000 });
      const clicked = Date.now();
      // The app quits on this click, sometimes before the driver has answered it:
      // whether the restart happened is told by the installer's record below.
      await button('Restart & update')
        .click()
        .catch(() => undefined);
      const [status, endedNs] = (await waitForFile(record, 60_000)).trim().split(' ');
      if (status !== '0') throw new Error(`the restarted app ended with ${status}`);
      restart.push(Number(BigInt(endedNs) / 1_000_000n) - clicked);
      // The yardstick: the same executable, folders and machine, started cold.
      cold.push(await coldStart(app.env));
    } finally {
      await app?.close();
      await host.close();
    }
  }
  const fmt = (values: number[]) => values.map((v) => v.toFixed(0)).join(' ');
  console.log(
    [
      `restart & update over ${RUNS} runs (ms, load average ${loadAverage()}):`,
      `  click to the new version's first bridge answer: median ${median(restart).toFixed(0)}  [${fmt(restart)}]`,
      `  cold start of the same app to that answer:       median ${median(cold).toFixed(0)}  [${fmt(cold)}]`,
      `  the restart's own share: ${(median(restart) - median(cold)).toFixed(0)} ms`,
    ].join('\n'),
  );
}, 600_000);
