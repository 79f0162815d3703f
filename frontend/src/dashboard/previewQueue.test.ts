import { afterEach, describe, expect, it, vi } from 'vitest';
import { queuePreviewWork, SLICE_MS } from './previewQueue';
import { nextFrame, waitUntil } from '../testing/render';

afterEach(() => vi.restoreAllMocks());

describe('preview work queue', () => {
  it('runs queued work in order, in slices of about SLICE_MS that give the page back in between', async () => {
    let clock = 0;
    vi.spyOn(performance, 'now').mockImplementation(() => clock);
    // A slice is one task: the microtask queued by its first job runs only after the slice ends.
    let slice = 0;
    let inSlice = false;
    const seen: [number, number][] = [];
    for (let i = 0; i < 5; i++) {
      queuePreviewWork(() => {
        if (!inSlice) {
          inSlice = true;
          slice++;
          queueMicrotask(() => (inSlice = false));
        }
        seen.push([i, slice]);
        clock += SLICE_MS / 2 + 1;
      });
    }
    expect(seen).toEqual([]);
    await waitUntil(() => seen.length === 5, 'all the work ran');
    expect(seen).toEqual([
      [0, 1],
      [1, 1],
      [2, 2],
      [3, 2],
      [4, 3],
    ]);
  });

  it('drops work withdrawn before it ran', async () => {
    const ran: string[] = [];
    const withdraw = queuePreviewWork(() => ran.push('gone'));
    queuePreviewWork(() => ran.push('kept'));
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
      queuePreviewWork(() => ran.push('typeset'));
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
    queuePreviewWork(() => ran.push('first'));
    await task(); // the slice found the page scrolling and waits for a frame
    document.dispatchEvent(new Event('scroll'));
    await nextFrame(); // that frame saw a scroll: the queue waits for the next one
    // Cards drawn by the scroll step queue their previews before any other scroll event.
    queuePreviewWork(() => ran.push('second'));
    await task();
    expect(ran).toEqual([]);
    await waitUntil(() => ran.length === 2, 'the work ran once a frame passed without a scroll');
    expect(ran).toEqual(['first', 'second']);
  });
});
