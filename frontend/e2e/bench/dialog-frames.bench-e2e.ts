// Frames the application's WebKit view draws in the first second after a
// dialog opens over the dashboard, beside the frames of a second with no
// dialog from the same run (the yardstick). Target: 30 or more under Xvfb.
// A benchmark: it prints figures.

import { afterAll, beforeAll, it } from 'vitest';
import { launchApp, type RunningApp } from '../harness';

let app: RunningApp;
beforeAll(async () => {
  app = await launchApp();
});
afterAll(async () => {
  await app?.close();
});

/** Counts the frames drawn in the second after start() runs, in the page. */
const framesInASecond = (openDialog: boolean) =>
  app.browser.executeAsync((open: boolean, done: (frames: number) => void) => {
    let frames = 0;
    const start = performance.now();
    const tick = (now: number) => {
      if (now - start >= 1000) return done(frames);
      frames++;
      requestAnimationFrame(tick);
    };
    if (open) document.querySelector<HTMLButtonElement>('button[title="New note"]')!.click();
    requestAnimationFrame(tick);
  }, openDialog);

it('draws frames while a dialog opens over the dashboard', async () => {
  const { browser } = app;
  await browser.$('.dashboard').waitForExist();
  const rounds: [number, number][] = [];
  for (let i = 0; i < 5; i++) {
    const idle = await framesInASecond(false);
    const withDialog = await framesInASecond(true);
    rounds.push([idle, withDialog]);
    await browser.keys('Escape');
    // Looked for in the page: the driver's lookup can meet the dialog as it is taken out, and fail as a stale element.
    await browser.waitUntil(() => browser.execute(() => !document.querySelector('[role="dialog"]')));
  }
  for (const [idle, withDialog] of rounds) console.log(`dialog open: ${withDialog} frames in the first second (no dialog: ${idle})`);
  const worst = Math.min(...rounds.map(([, d]) => d));
  console.log(`dialog open, worst of ${rounds.length}: ${worst} frames in the first second (target >= 30)`);
});
