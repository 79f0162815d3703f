// The longest stretch the main thread is held while note cards typeset their
// previews after jumps across a dashboard of 300 notes, measured in the
// application's WebKit view as the longest gap between the beats of a 0 ms
// timer chain (the engine reports no long tasks). Yardstick: the longest gap
// over a quiet second from the same run, once the first screen's previews
// are done. Target: 50 ms or less.
// A benchmark: it prints figures.

import { afterAll, beforeAll, it } from 'vitest';
import { loadAverage } from '../../bench/stats';
import { launchApp, type AppDirs, type RunningApp } from '../harness';
import { editLibrary, headless } from '../libraryFixture';

const NOTES = 300;
const preview = Array.from({ length: 6 }, (_, i) => `<p>Line ${i}: $\\int_0^{${i}} x^2\\,dx = \\frac{${i}^3}{3}$ and $\\sum_{k=1}^n k = \\frac{n(n+1)}{2}$</p>`).join('');

let app: RunningApp;
beforeAll(async () => {
  app = await launchApp({
    prepare: (dirs: AppDirs) => {
      for (let i = 0; i < NOTES; i++) headless(dirs, 'CreateFile', [`Note ${String(i).padStart(3, '0')}`, null]);
      editLibrary(dirs, (library) => {
        for (const file of library.files) file.preview = preview;
      });
    },
  });
}, 600_000);
afterAll(async () => {
  await app?.close();
});

/** Longest gap between timer beats over the given time, after act() runs. */
const longestGap = (jumpTo: number | null, ms: number) =>
  app.browser.executeAsync(
    (to: number | null, span: number, done: (gap: number) => void) => {
      let last = performance.now();
      const end = last + span;
      let worst = 0;
      const beat = () => {
        const now = performance.now();
        worst = Math.max(worst, now - last);
        last = now;
        if (now < end) setTimeout(beat, 0);
        else done(worst);
      };
      if (to !== null) {
        const main = document.querySelector('.dashboard-main')!;
        main.scrollTop = to * (main.scrollHeight - main.clientHeight);
      }
      setTimeout(beat, 0);
    },
    jumpTo,
    ms,
  );

it('typesets 300 previews after a scroll jump without holding the page', async () => {
  const { browser } = app;
  await browser.$('.note-card').waitForExist();
  // The yardstick is taken once the first screen's previews are done.
  await browser.waitUntil(() =>
    browser.execute(() => {
      const view = document.querySelector('.dashboard-main')!.getBoundingClientRect();
      const inView = [...document.querySelectorAll('.note-card-preview')].filter((p) => p.getBoundingClientRect().top < view.bottom);
      return inView.length > 0 && inView.every((p) => p.hasChildNodes());
    }),
  );
  const quiet = await longestGap(null, 1000);
  const gaps: number[] = [];
  // Each jump lands on cards not drawn before it (the grid draws only the rows
  // near the view): the end, the middle, then a quarter of the way down, whose
  // previews typeset as they come near.
  for (const to of [1, 0.5, 0.25]) gaps.push(await longestGap(to, 3000));
  const typeset = await browser.execute(() => document.querySelectorAll('.note-card-preview .katex').length);
  console.log(`previews typeset: ${typeset} formulas on ${await browser.execute(() => document.querySelectorAll('.note-card').length)} cards`);
  console.log(`longest main-thread hold after a scroll jump: ${Math.max(...gaps).toFixed(1)} ms (each jump: ${gaps.map((g) => g.toFixed(1)).join(', ')}; quiet second: ${quiet.toFixed(1)} ms; target <= 50) (load average ${loadAverage()})`);
});
