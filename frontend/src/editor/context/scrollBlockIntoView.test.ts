import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { scrollBlockIntoView, setBlockRevealer, STAND_IN_CLASS } from './scrollBlockIntoView';

let frames: FrameRequestCallback[];
let framesRun = 0;

function runFrames() {
  while (frames.length) {
    framesRun++;
    frames.shift()!(0);
  }
}

function place(element: Element, top: number, height: number) {
  vi.spyOn(element, 'getBoundingClientRect').mockReturnValue({ top, bottom: top + height, height } as DOMRect);
}

/** A canvas showing client rows 100..500, scrolled down by 1000 px, holding block 7. */
function canvasWithBlock(blockTop: number) {
  const canvas = document.createElement('div');
  canvas.className = 'canvas';
  Object.defineProperty(canvas, 'clientHeight', { value: 400 });
  Object.defineProperty(canvas, 'scrollHeight', { value: 5000 });
  canvas.scrollTop = 1000;
  canvas.scrollTo = vi.fn(({ top }: ScrollToOptions) => {
    canvas.scrollTop = top!;
  }) as typeof canvas.scrollTo;
  const block = document.createElement('div');
  block.id = 'block-7';
  canvas.append(block);
  document.body.append(canvas);
  place(canvas, 100, 400);
  place(block, blockTop, 50);
  return canvas;
}

beforeEach(() => {
  frames = [];
  framesRun = 0;
  vi.spyOn(window, 'requestAnimationFrame').mockImplementation((callback) => frames.push(callback));
});
afterEach(() => {
  vi.restoreAllMocks();
  document.body.innerHTML = '';
});

describe('scrolling a block into view', () => {
  it('looks for a missing block on the next frames, six attempts in all', () => {
    scrollBlockIntoView(7);
    runFrames();
    expect(window.requestAnimationFrame).toHaveBeenCalledTimes(5);
  });

  it('finds a block that appears a frame later', () => {
    scrollBlockIntoView(7);
    const canvas = canvasWithBlock(900);
    runFrames();
    expect(canvas.scrollTo).toHaveBeenCalledTimes(1);
  });

  it('centres a block outside any canvas', () => {
    const block = document.createElement('div');
    block.id = 'block-7';
    block.scrollIntoView = vi.fn();
    document.body.append(block);
    scrollBlockIntoView(7);
    expect(block.scrollIntoView).toHaveBeenCalledWith({ block: 'center' });
  });

  it.each<[string, number, boolean, number | null]>([
    ['leaves a block visible within the margins alone', 124, false, null],
    ['scrolls a block too near the top edge', 123, false, 1000 + (123 - 100) + 25 - 200],
    ['leaves a block touching the bottom margin alone', 426, false, null],
    ['scrolls a block too near the bottom edge', 427, false, 1000 + 327 + 25 - 200],
    ['scrolls a block below the visible box', 900, false, 1000 + 800 + 25 - 200],
    ['scrolls a visible block when forced', 300, true, 1000 + 200 + 25 - 200],
    ['never scrolls to a negative position', -2000, false, 0],
  ])('%s', (_name, blockTop, force, expectedTop) => {
    const canvas = canvasWithBlock(blockTop);
    scrollBlockIntoView(7, { force });
    if (expectedTop === null) expect(canvas.scrollTo).not.toHaveBeenCalled();
    else expect(canvas.scrollTo).toHaveBeenCalledWith({ top: expectedTop, behavior: 'smooth' });
  });

  it('asks the canvas to draw a block that only stands in, and scrolls once it is drawn', () => {
    const canvas = canvasWithBlock(900);
    const block = document.getElementById('block-7')!;
    block.classList.add(STAND_IN_CLASS);
    const revealed: number[] = [];
    const unregister = setBlockRevealer((id) => {
      revealed.push(id);
      frames.push(() => block.classList.remove(STAND_IN_CLASS)); // drawn in the next frame
    });
    try {
      scrollBlockIntoView(7, { force: true });
      expect(revealed).toEqual([7]);
      expect(canvas.scrollTo).not.toHaveBeenCalled(); // the stand-in's place is only an estimate
      runFrames();
      expect(canvas.scrollTo).toHaveBeenCalledWith({ top: 1000 + 800 + 25 - 200, behavior: 'smooth' });
    } finally {
      unregister();
    }
  });

  /** A block 900 px down with a stand-in still to draw, followed from its first scroll. */
  function followBlockWithStandInsLeft() {
    const canvas = canvasWithBlock(900);
    const standIn = document.createElement('div');
    standIn.className = STAND_IN_CLASS;
    canvas.append(standIn);
    const block = document.getElementById('block-7')!;
    scrollBlockIntoView(7);
    return { canvas, block };
  }

  it.each<[string, number, string | null, number]>([
    ['centres the block again when drawing above it pushed it out of view', 900, null, 1],
    ['leaves it when it is still in view once the scroll ends', 300, null, 0],
    ['lets it go when the user turned the wheel', 900, 'wheel', 0],
    ['lets it go when the user pressed on the scroll bar', 900, 'pointerdown', 0],
    ['lets it go when the user pressed a key', 900, 'keydown', 0],
  ])('while stand-ins remain, %s', (_name, topAfterScroll, userEvent, corrections) => {
    const { canvas, block } = followBlockWithStandInsLeft();
    expect(canvas.scrollTo).toHaveBeenCalledTimes(1);
    place(block, topAfterScroll, 50); // where it is once the scroll ended
    if (userEvent !== null) {
      (userEvent === 'keydown' ? window : canvas).dispatchEvent(new Event(userEvent));
      canvas.scrollTop = 0; // where the user went
    }
    canvas.scrollTo = vi.fn(({ top }: ScrollToOptions) => {
      canvas.scrollTop = top!;
      place(block, 300, 50); // a correction brings it into view
    }) as typeof canvas.scrollTo;
    runFrames();
    expect(canvas.scrollTo).toHaveBeenCalledTimes(corrections);
    if (corrections) expect(canvas.scrollTo).toHaveBeenLastCalledWith({ top: 1625 + 800 + 25 - 200, behavior: 'auto' });
  });

  it('centres the block again when a stand-in above it is drawn a few frames after the scroll stopped', () => {
    const { canvas, block } = followBlockWithStandInsLeft();
    // In view once the scroll ends, pushed out when the late drawing lands on the fifth frame.
    vi.mocked(block.getBoundingClientRect).mockImplementation(() => {
      const top = framesRun < 5 ? 300 : 900;
      return { top, bottom: top + 50, height: 50 } as DOMRect;
    });
    canvas.scrollTo = vi.fn(() => place(block, 300, 50)) as typeof canvas.scrollTo;
    runFrames();
    expect(canvas.scrollTo).toHaveBeenCalledTimes(1);
  });
});
