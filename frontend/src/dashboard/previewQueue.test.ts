import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FONT_WAIT_MS, queuePreviewWork, whenNotScrolling } from './previewQueue';
import { nextFrame, waitUntil } from '../testing/render';

afterEach(() => vi.restoreAllMocks());

describe('preview work queue', () => {
  it('runs queued work in order, one job per slice, each laid out before its slice ends', async () => {
    // A slice is one task: the microtask queued by its job runs only after the slice ends.
    let slice = 0;
    let inSlice = false;
    const seen: string[] = [];
    vi.spyOn(document.documentElement, 'getBoundingClientRect').mockImplementation(() => {
      seen.push(inSlice ? `layout in slice ${slice}` : 'layout outside a slice');
      return new DOMRect();
    });
    for (let i = 0; i < 3; i++) {
      queuePreviewWork(() => {
        if (!inSlice) {
          inSlice = true;
          slice++;
          queueMicrotask(() => (inSlice = false));
        }
        seen.push(`job ${i} in slice ${slice}`);
      });
    }
    expect(seen).toEqual([]);
    await waitUntil(() => seen.length === 6, 'all the work ran');
    expect(seen).toEqual([
      'job 0 in slice 1',
      'layout in slice 1',
      'job 1 in slice 2',
      'layout in slice 2',
      'job 2 in slice 3',
      'layout in slice 3',
    ]);
  });

  it('runs the rest a job hands back in the next task, ahead of the work queued after it, and not once withdrawn', async () => {
    // The microtask queued by a piece runs only after the task it ran in ends.
    let task = 0;
    let inTask = false;
    const ran: string[] = [];
    const record = (what: string) => {
      if (!inTask) {
        inTask = true;
        task++;
        queueMicrotask(() => (inTask = false));
      }
      ran.push(`${what} in task ${task}`);
    };
    const withdraw = queuePreviewWork(() => {
      record('first part');
      return () => {
        record('second part');
        // Withdrawn while it runs: the rest it hands back is dropped.
        withdraw();
        return () => record('third part');
      };
    });
    queuePreviewWork(() => record('next job'));
    await waitUntil(() => ran.length === 3, 'the next job ran');
    for (let frame = 0; frame < 3; frame++) await nextFrame();
    expect(ran).toEqual(['first part in task 1', 'second part in task 2', 'next job in task 3']);
  });

  it('drops work withdrawn before it ran', async () => {
    const ran: string[] = [];
    const withdraw = queuePreviewWork(() => {
      ran.push('gone');
    });
    queuePreviewWork(() => {
      ran.push('kept');
    });
    withdraw();
    await waitUntil(() => ran.length > 0, 'the kept work ran');
    expect(ran).toEqual(['kept']);
  });

  it('waits while the page scrolls and runs once a frame passes without a scroll', async () => {
    const ran: string[] = [];
    // Scroll events far more often than frames: every frame sees one.
    const scrolling = setInterval(() => document.dispatchEvent(new Event('scroll')), 1);
    try {
      document.dispatchEvent(new Event('scroll'));
      queuePreviewWork(() => {
        ran.push('typeset');
      });
      for (let frame = 0; frame < 4; frame++) await nextFrame();
      expect(ran).toEqual([]);
    } finally {
      clearInterval(scrolling);
    }
    await waitUntil(() => ran.length > 0, 'the work ran once the scrolling stopped');
    expect(ran).toEqual(['typeset']);
  });

  it('keeps work queued while it waits for a quiet frame waiting too', async () => {
    const ran: string[] = [];
    const task = () => new Promise((resolve) => setTimeout(resolve, 5));
    document.dispatchEvent(new Event('scroll'));
    queuePreviewWork(() => {
      ran.push('first');
    });
    await task(); // the slice found the page scrolling and waits for a frame
    document.dispatchEvent(new Event('scroll'));
    await nextFrame(); // that frame saw a scroll: the queue waits for the next one
    // Cards drawn by the scroll step queue their previews before any other scroll event.
    queuePreviewWork(() => {
      ran.push('second');
    });
    await task();
    expect(ran).toEqual([]);
    await waitUntil(() => ran.length === 2, 'the work ran once a frame passed without a scroll');
    expect(ran).toEqual(['first', 'second']);
  });

  it('runs what waits for the page to be still at once when it is, else once a frame passes without a scroll, unless withdrawn', async () => {
    const ran: string[] = [];
    whenNotScrolling(() => ran.push('still page'));
    expect(ran).toEqual(['still page']);

    const scrolling = setInterval(() => document.dispatchEvent(new Event('scroll')), 1);
    try {
      document.dispatchEvent(new Event('scroll'));
      whenNotScrolling(() => ran.push('drawn while scrolling'));
      const withdraw = whenNotScrolling(() => ran.push('withdrawn'));
      for (let frame = 0; frame < 4; frame++) await nextFrame();
      withdraw();
      expect(ran).toEqual(['still page']);
    } finally {
      clearInterval(scrolling);
    }
    await waitUntil(() => ran.length === 2, 'the waiting one ran once the scrolling stopped');
    for (let frame = 0; frame < 2; frame++) await nextFrame();
    expect(ran).toEqual(['still page', 'drawn while scrolling']);
  });

  describe('while a font is loading', () => {
    const fonts = { status: 'loaded' as FontFaceSetLoadStatus, ready: Promise.resolve() };
    beforeEach(() => Object.defineProperty(document, 'fonts', { configurable: true, value: fonts }));
    afterEach(() => {
      delete (document as { fonts?: unknown }).fonts;
      fonts.status = 'loaded';
    });

    it('waits for the font before the next job, and goes on once it has come', async () => {
      let arrived = () => {};
      fonts.ready = new Promise<void>((resolve) => (arrived = resolve));
      const ran: string[] = [];
      // Laying out the first job's markup starts loading a face it uses.
      queuePreviewWork(() => {
        ran.push('first');
        fonts.status = 'loading';
      });
      queuePreviewWork(() => {
        ran.push('second');
      });
      await waitUntil(() => ran.length > 0, 'the first job ran');
      for (let frame = 0; frame < 4; frame++) await nextFrame();
      expect(ran).toEqual(['first']);
      fonts.status = 'loaded';
      arrived();
      await waitUntil(() => ran.length === 2, 'the second job ran once the font came');
    });

    it('goes on after a while when the font never settles', async () => {
      fonts.ready = new Promise<void>(() => {});
      const ran: number[] = [];
      queuePreviewWork(() => {
        ran.push(performance.now());
        fonts.status = 'loading';
      });
      queuePreviewWork(() => {
        ran.push(performance.now());
      });
      await waitUntil(() => ran.length === 2, 'the second job ran', FONT_WAIT_MS * 3);
      expect(ran[1] - ran[0]).toBeGreaterThanOrEqual(FONT_WAIT_MS - 20);
    });
  });
});
