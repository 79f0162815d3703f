// The dashboard with 1,000 and 10,000 realistic notes (previews up to 1,500
// bytes, every other one with formulas, some with images), timed in the
// application's WebKit view to the painted frame: the first screen after a
// reload, scrolling to the end a screen a frame and in steps of 120 cards, a
// search keystroke that changes the grid and a rename until the grid shows
// it, with the web process's memory after the scroll; and the scroll bar
// dragged from top to bottom, every frame checked for the cards it should
// show. Yardsticks from the same run: the 1,000-note library for the first
// screen, an idle frame for the keystroke and the scrolls, and a GetLibrary
// from the page (what each change cost before it was applied at once) for
// the rename. Targets: first screen at 10,000 within 1.3x of 1,000; scroll
// to the end at 10,000 in steps of 120 cards within 10 s, and 400 MB after
// it; keystroke 50 ms or less; rename 200 ms or less. A benchmark: it prints
// figures.

import { readdirSync, readFileSync } from 'node:fs';
import { it } from 'vitest';
import { loadAverage, median, reportTimes } from '../../bench/stats';
import { launchApp, type RunningApp } from '../harness';
import { writeLargeLibrary } from '../largeLibrary';

const SIZES = [1000, 10_000];
const ROUNDS = 5;
// The first screen varies by tens of milliseconds from one reload to the next; its median is taken over more.
const FIRST_SCREEN_ROUNDS = 9;

/** The resident memory of the app's web process, in MB: the one that shares the test's home folder. */
function webProcessMegabytes(app: RunningApp): number {
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (!readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith('WebKitWebProc')) continue;
      if (!readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').includes(`HOME=${app.dirs.home}`)) continue;
      const rss = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
      if (rss) return Number(rss[1]) / 1024;
    } catch {
      // a process that ended or is not ours
    }
  }
  return NaN;
}

/**
 * The web process's memory once it has settled, read each second until it
 * holds still: garbage of the scroll is only returned once the engine's
 * collector has run.
 */
async function settledMegabytes(app: RunningApp): Promise<number> {
  const readings: number[] = [];
  for (const deadline = Date.now() + 60_000; Date.now() < deadline; ) {
    readings.push(webProcessMegabytes(app));
    const recent = readings.slice(-8);
    if (recent.length === 8 && Math.max(...recent) - Math.min(...recent) < 1) break;
    await new Promise((resolve) => setTimeout(resolve, 1000));
  }
  return readings.at(-1)!;
}

/** After a reload: ms from the start of the page to the frame that first shows note cards, and to the one with every preview in view typeset. */
async function firstScreen(app: RunningApp): Promise<[number, number]> {
  await app.browser.refresh();
  return app.browser.executeAsync((done: (times: [number, number]) => void) => {
    let cardsAt = 0;
    const previewsInView = () => {
      const main = document.querySelector('.dashboard-main')!.getBoundingClientRect();
      const inView = [...document.querySelectorAll('.note-card-preview')].filter((p) => p.getBoundingClientRect().top < main.bottom);
      return inView.length > 0 && inView.every((p) => p.hasChildNodes());
    };
    const frame = () => {
      if (!cardsAt && document.querySelector('.note-card')) cardsAt = performance.now();
      if (cardsAt && previewsInView()) return done([cardsAt, performance.now()]);
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
}

type ScrollResult = [ms: number, pages: number];

/**
 * Pages down one screen a frame until the end, faster than a held Page Down
 * does: the floor is the display's frame rate, whatever the grid. Answers
 * ms until the last card is painted, and the pages turned. The page scrolls
 * on its own and is asked for the result now and then: on a loaded machine
 * the scroll outlasts a single driver request.
 */
async function scrollToEnd(app: RunningApp): Promise<ScrollResult> {
  const { browser } = app;
  await browser.execute(() => {
    const main = document.querySelector<HTMLElement>('.dashboard-main')!;
    const page = window as unknown as { scrollResult?: ScrollResult };
    delete page.scrollResult;
    main.scrollTop = 0;
    const start = performance.now();
    let pages = 0;
    const step = () => {
      const atEnd = main.scrollTop + main.clientHeight >= main.scrollHeight - 1;
      const last = document.querySelector('.card-grid')!.lastElementChild;
      if (atEnd && last && last.getBoundingClientRect().bottom <= main.getBoundingClientRect().bottom + 1) {
        page.scrollResult = [performance.now() - start, pages];
        return;
      }
      main.scrollTop += main.clientHeight;
      pages++;
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  });
  let result: ScrollResult | undefined;
  await browser.waitUntil(
    async () => {
      const answer: unknown = await browser.execute(() => (window as unknown as { scrollResult?: ScrollResult }).scrollResult);
      if (Array.isArray(answer)) result = [Number(answer[0]), Number(answer[1])];
      return result !== undefined;
    },
    { timeout: 1_500_000, interval: 1000, timeoutMsg: 'the dashboard did not reach its end' },
  );
  return result!;
}

/** How long the drag of the scroll bar's thumb from the top of its track to the bottom takes: a brisk drag. */
const DRAG_MS = 1000;

/**
 * Cards a scroll step moves past: the page the grid used to add at a step
 * before it was windowed, when a scroll to the end at 10,000 notes was given
 * up after 25 minutes; the 10 s target is for steps of this size.
 */
const STEP_CARDS = 120;

type TravelResult = [ms: number, frames: number, withoutCards: number];

/**
 * Moves the view from the top to the end of the grid, each frame: either as
 * a drag of the scroll bar's thumb at a steady speed down its track, however
 * many screens that skips, or in steps of STEP_CARDS cards, each taken once
 * the frame before shows the view covered by drawn cards. Answers ms until
 * the last card is painted, the frames it took, and how many of them showed
 * the view without its cards (rows not drawn yet where the view had moved).
 * A windowed grid draws one screen a frame whatever the library's size, so
 * the drag measures whether each frame keeps up and the steps how the time
 * grows with the library, as the held Page Down above does at a screen a
 * frame.
 */
async function travelToEnd(app: RunningApp, how: 'drag' | 'steps'): Promise<TravelResult> {
  await app.browser.execute(() => (document.querySelector('.dashboard-main')!.scrollTop = 0));
  return app.browser.executeAsync(
    (how: string, dragMs: number, stepCards: number, done: (result: TravelResult) => void) => {
      const main = document.querySelector<HTMLElement>('.dashboard-main')!;
      const grid = document.querySelector<HTMLElement>('.card-grid')!;
      const style = getComputedStyle(grid);
      const columns = style.gridTemplateColumns.split(' ').length;
      const firstCard = grid.firstElementChild!.getBoundingClientRect();
      const stepPx = (stepCards / columns) * (firstCard.height + (parseFloat(style.rowGap) || 0));
      let frames = 0;
      let withoutCards = 0;
      let start = 0;
      const step = (now: number) => {
        let covered = true;
        if (start === 0) start = now;
        else {
          frames++;
          // The part of the grid in view, padding that stands in for rows included, must be drawn cards.
          const view = main.getBoundingClientRect();
          const box = grid.getBoundingClientRect();
          const first = grid.firstElementChild?.getBoundingClientRect();
          const last = grid.lastElementChild?.getBoundingClientRect();
          covered = !!first && !!last && first.top <= Math.max(view.top, box.top) + 1 && last.bottom >= Math.min(view.bottom, box.bottom) - 1;
          if (!covered) withoutCards++;
          const atEnd = main.scrollTop + main.clientHeight >= main.scrollHeight - 1;
          if (atEnd && last && last.bottom <= view.bottom + 1) return done([performance.now() - start, frames, withoutCards]);
        }
        if (how === 'drag') main.scrollTop = Math.min(1, (now - start) / dragMs) * (main.scrollHeight - main.clientHeight);
        else if (covered) main.scrollTop += stepPx;
        requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    },
    how,
    DRAG_MS,
    STEP_CARDS,
  );
}

/** Types into the search box as the keyboard does and answers ms until the frame after the grid changed. */
const keystroke = (app: RunningApp, text: string) =>
  app.browser.executeAsync((value: string, done: (ms: number) => void) => {
    const input = document.querySelector<HTMLInputElement>('.search-input')!;
    const grid = document.querySelector('.card-grid')!;
    const before = grid.firstElementChild?.getAttribute('data-id');
    const start = performance.now();
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
    const frame = () => {
      const now = document.querySelector('.card-grid')?.firstElementChild?.getAttribute('data-id');
      if (now !== before) return requestAnimationFrame(() => setTimeout(() => done(performance.now() - start), 0));
      requestAnimationFrame(frame);
    };
    frame();
  }, text);

/** One frame of an idle page, measured the same way: the yardstick for the keystroke. */
const idleFrame = (app: RunningApp) =>
  app.browser.executeAsync((done: (ms: number) => void) => {
    const start = performance.now();
    requestAnimationFrame(() => setTimeout(() => done(performance.now() - start), 0));
  });

/** Renames the first note through its menu and dialog; answers ms from Enter to the frame that shows the new name. */
async function rename(app: RunningApp, name: string): Promise<number> {
  const { browser } = app;
  const card = await browser.$('.note-card');
  await card.$('.card-menu-button').click();
  await card.$(".//button[normalize-space()='Rename']").click();
  const input = await browser.$('[role="dialog"] input');
  await input.waitForDisplayed();
  await browser.execute(
    (el, text) => {
      const field = el as unknown as HTMLInputElement;
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(field, text);
      field.dispatchEvent(new Event('input', { bubbles: true }));
    },
    input,
    name,
  );
  const ms = await browser.executeAsync((text: string, done: (ms: number) => void) => {
    const field = document.querySelector<HTMLInputElement>('[role="dialog"] input')!;
    const start = performance.now();
    field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
    const frame = () => {
      const shown = [...document.querySelectorAll('.note-card .card-name')].some((e) => e.textContent === text);
      if (shown) return requestAnimationFrame(() => setTimeout(() => done(performance.now() - start), 0));
      requestAnimationFrame(frame);
    };
    frame();
  }, name);
  // Looked for in the page: the driver's lookup can meet the dialog just as it is taken out, and fail as a stale element.
  await browser.waitUntil(() => browser.execute(() => !document.querySelector('[role="dialog"]')));
  return ms;
}

const getLibraryFromPage = (app: RunningApp) =>
  app.browser.executeAsync((done: (ms: number) => void) => {
    const bridge = (window as unknown as { mathloomBridge: { call(n: string, a: unknown[]): Promise<unknown> } }).mathloomBridge;
    const start = performance.now();
    void bridge.call('GetLibrary', []).then(() => done(performance.now() - start));
  });

it('dashboard at 1,000 and 10,000 notes in WebKit', async () => {
  const firstScreens = new Map<number, number>();
  for (const notes of SIZES) {
    const launch = async () => {
      const app = await launchApp({ prepare: (dirs) => void writeLargeLibrary(dirs, { notes }) });
      // Scrolling 10,000 notes on a loaded machine can outlast the driver's usual script limit.
      await app.browser.setTimeout({ script: 600_000 });
      await app.browser.$('.note-card').waitForExist({ timeout: 120_000 });
      return app;
    };
    const reloaded = await launch();
    try {
      const cards: number[] = [];
      const previews: number[] = [];
      for (let i = 0; i < FIRST_SCREEN_ROUNDS; i++) {
        const [cardsAt, previewsAt] = await firstScreen(reloaded);
        cards.push(cardsAt);
        previews.push(previewsAt);
      }
      reportTimes(`dashboard first screen, ${notes} notes, page start to cards painted (WebKit)`, cards);
      reportTimes(`dashboard first screen, ${notes} notes, page start to previews in view typeset (WebKit)`, previews);
      firstScreens.set(notes, median(previews));
    } finally {
      await reloaded.close();
    }

    // The rest in an app of its own: each reload above leaves the last page's
    // whole heap to the engine's collector, which would be counted in the
    // memory after the scroll as if the dashboard held it.
    const app = await launch();
    try {
      const { browser } = app;
      // One page a frame at best: the idle frame rate says how far the scroll is from that floor.
      const frames: number[] = [];
      for (let i = 0; i < ROUNDS; i++) frames.push(await idleFrame(app));
      const frame = median(frames);
      const [scroll, pages] = await scrollToEnd(app);
      const memory = webProcessMegabytes(app);
      const drawn = await browser.execute(() => document.querySelectorAll('.card').length);
      const settled = await settledMegabytes(app);
      console.log(
        `bench dashboard scroll to the end a screen a frame, ${notes} notes: ${(scroll / 1000).toFixed(2)} s, ` +
          `web process ${memory.toFixed(0)} MB after it (target <= 400 MB at 10000), ${settled.toFixed(0)} MB settled, ` +
          `${drawn} cards in the page (load average ${loadAverage()})`,
      );
      console.log(
        `bench dashboard scroll to the end a screen a frame, ${notes} notes: ${pages} pages, ${(scroll / pages).toFixed(1)} ms a page ` +
          `against an idle frame of ${frame.toFixed(1)} ms (yardstick: one page a frame is the floor)`,
      );
      const [steps, stepFrames, stepsWithout] = await travelToEnd(app, 'steps');
      console.log(
        `bench dashboard scroll to the end in steps of ${STEP_CARDS} cards, ${notes} notes: ${(steps / 1000).toFixed(2)} s ` +
          `to the last card painted (target <= 10 s at 10000), ${stepFrames} frames, ${(steps / stepFrames).toFixed(1)} ms a frame ` +
          `against an idle frame of ${frame.toFixed(1)} ms, ${stepsWithout} of them without their cards (load average ${loadAverage()})`,
      );
      const [drag, dragFrames, withoutCards] = await travelToEnd(app, 'drag');
      console.log(
        `bench dashboard scroll bar dragged from top to bottom in ${DRAG_MS / 1000} s, ${notes} notes: ${(drag / 1000).toFixed(2)} s ` +
          `to the last card painted, ${dragFrames} frames, ${(drag / dragFrames).toFixed(1)} ms a frame against an idle frame of ` +
          `${frame.toFixed(1)} ms, ${withoutCards} frames without their cards (load average ${loadAverage()})`,
      );

      const typing: number[] = [];
      const idle: number[] = [];
      await browser.execute(() => (document.querySelector('.dashboard-main')!.scrollTop = 0));
      for (let i = 0; i < ROUNDS * 2; i++) {
        idle.push(await idleFrame(app));
        typing.push(await keystroke(app, '7'));
        typing.push(await keystroke(app, ''));
      }
      reportTimes(`dashboard search keystroke that changes the grid, ${notes} notes, to the painted frame (target <= 50 ms)`, typing);
      reportTimes(`dashboard idle frame, same measure (yardstick)`, idle);

      const renames: number[] = [];
      const loads: number[] = [];
      for (let i = 0; i < ROUNDS; i++) {
        loads.push(await getLibraryFromPage(app));
        renames.push(await rename(app, `Note 00000 renamed ${i}`));
      }
      reportTimes(`dashboard rename until the grid shows it, ${notes} notes (target <= 200 ms)`, renames);
      reportTimes(`GetLibrary from the page, ${notes} notes (yardstick)`, loads);
    } finally {
      await app.close();
    }
  }
  const ratio = firstScreens.get(10_000)! / firstScreens.get(1000)!;
  console.log(`bench dashboard first screen, 10000 against 1000 notes: ${ratio.toFixed(2)}x (target <= 1.3x) (load average ${loadAverage()})`);
}, 3_600_000);
