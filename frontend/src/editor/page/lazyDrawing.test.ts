import { describe, expect, it } from 'vitest';
import type { Block } from '../model/types';
import { BlockDrawing, SLICE_BUDGET_MS, type FrameScheduler } from './blockDrawing';
import { estimateBlockHeight, leadingBlockCount, topLevelBlockOf } from './standIn';

const p = (id: number, content = ''): Block => ({ id, type: 'paragraph', content, title: '', heading: 'paragraph', children: null });
const theorem = (id: number, children: Block[]): Block => ({ id, type: 'theorem', title: '<p>Theorem</p>', content: '', children });

/** Frames run by hand; each drawn block costs `costMs` of the clock. */
function handFrames(costMs: number) {
  let clock = 0;
  const queued: (() => void)[] = [];
  const slices: number[][] = [];
  let drawing!: BlockDrawing;
  const frames: FrameScheduler = {
    nextFrame: (callback) => queued.push(callback),
    now: () => clock,
    commit: (apply) => {
      const before = drawnOf(drawing);
      apply();
      const added = drawnOf(drawing).filter((id) => !before.includes(id));
      slices.push(added);
      clock += added.length * costMs;
    },
  };
  drawing = new BlockDrawing(frames);
  const ids = Array.from({ length: 100 }, (_, i) => i + 1);
  function drawnOf(d: BlockDrawing) {
    return ids.filter((id) => d.isDrawn(id));
  }
  const runFrame = () => queued.splice(0).forEach((callback) => callback());
  return { drawing, slices, runFrame, queuedFrames: () => queued.length, drawn: () => drawnOf(drawing) };
}

describe('drawing a long note in slices', () => {
  it.each([
    ['cheap blocks', 0.5],
    ['costly blocks', 5],
    ['blocks dearer than a frame', 40],
  ])('draws every requested block over several frames with %s, keeping each slice near the budget', (_, costMs) => {
    const { drawing, slices, runFrame, drawn } = handFrames(costMs);
    for (let id = 1; id <= 60; id++) drawing.request(id);
    expect(drawn()).toEqual([]);
    let frames = 0;
    while (drawn().length < 60 && frames < 200) {
      runFrame();
      frames++;
    }
    expect(drawn()).toHaveLength(60);
    expect(slices.flat()).toEqual(Array.from({ length: 60 }, (_, i) => i + 1)); // in the order asked
    // After the batch size settled, no slice costs more than the budget unless a single block does.
    const settled = slices.slice(4);
    for (const slice of settled) expect(slice.length === 1 || slice.length * costMs <= SLICE_BUDGET_MS).toBe(true);
    if (costMs < 1) expect(frames).toBeLessThan(15);
  });

  it('forgets a request that went out of reach, and draws at once what is drawn now', () => {
    const { drawing, runFrame, drawn, queuedFrames } = handFrames(1);
    const told: number[] = [];
    drawing.subscribe(() => told.push(drawing.getVersion()));
    drawing.request(1);
    drawing.request(2);
    drawing.cancel(1);
    runFrame();
    expect(drawn()).toEqual([2]);
    drawing.drawNow([7, 2]);
    expect(drawn()).toEqual([2, 7]);
    drawing.drawNow([7]);
    expect(told).toEqual([1, 2]); // nothing new, nobody told
    drawing.markDrawn([9]);
    expect(drawn()).toEqual([2, 7, 9]);
    expect(told).toHaveLength(2);
    expect(queuedFrames()).toBe(0);
  });

  it('draws every block, present and future, for printing', () => {
    const { drawing, drawn } = handFrames(1);
    drawing.request(3);
    drawing.drawAll();
    expect(drawn()).toHaveLength(100);
    expect(drawing.isDrawn(12345)).toBe(true);
  });
});

describe('un-drawing blocks far from the view', () => {
  it('turns drawn blocks back into stand-ins of their measured heights, in one commit', () => {
    const { drawing, slices, drawn } = handFrames(1);
    const [one, two, three] = [p(1, '<p>a</p>'), p(2), p(3)];
    drawing.drawNow([1, 2]);
    const told: number[] = [];
    drawing.subscribe(() => told.push(drawing.getVersion()));
    const commitsBefore = slices.length;
    drawing.undraw([
      { block: one, height: 480 },
      { block: three, height: 90 }, // never drawn: nothing to un-draw
    ]);
    expect(drawn()).toEqual([2]);
    expect(slices.length).toBe(commitsBefore + 1);
    expect(told).toHaveLength(1);
    expect(drawing.measuredHeight(one)).toBe(480);
    expect(drawing.measuredHeight(three)).toBeUndefined();
    expect(drawing.measuredHeight(two)).toBeUndefined();
    // A changed block is no longer the size that was measured.
    expect(drawing.measuredHeight({ ...one, content: '<p>longer</p>' })).toBeUndefined();
    // Un-drawing nothing tells no one; the block is drawn again on request.
    drawing.undraw([{ block: three, height: 90 }]);
    expect(told).toHaveLength(1);
    drawing.request(1);
    expect(drawing.isDrawn(1)).toBe(false);
  });

  it('un-draws nothing while printing, and afterwards draws only what was drawn and what is kept', () => {
    const { drawing, drawn } = handFrames(1);
    drawing.drawNow([1]);
    drawing.drawAll();
    drawing.undraw([{ block: p(1), height: 10 }]);
    expect(drawing.isDrawn(1)).toBe(true);
    expect(drawing.drawsEverything()).toBe(true);
    drawing.stopDrawingAll([5, 6]);
    expect(drawing.drawsEverything()).toBe(false);
    expect(drawn()).toEqual([1, 5, 6]);
    drawing.undraw([{ block: p(5), height: 10 }]);
    expect(drawn()).toEqual([1, 6]);
  });
});

describe('stand-in sizes', () => {
  const long = `<p>${'word '.repeat(90)}</p>`; // 450 characters: five lines
  it.each<[string, Block, number]>([
    ['an empty paragraph', p(1), 34],
    ['a one-line paragraph', p(1, '<p>Short <b>text</b></p>'), 34 + 26],
    ['a five-line paragraph', p(1, long), 34 + 5 * 26],
    ['a figure (image not counted as text)', { id: 1, type: 'figure', content: 'data:image/png;base64,AAAA', title: '<p>Caption</p>' }, 34 + 320 + 26],
    ['a divider', { id: 1, type: 'divider', dividerStyle: 'thin' }, 34 + 40],
    ['a quiz of three choices', { id: 1, type: 'multiple-choice', content: '<p>Q</p>', choices: [1, 2, 3].map((n) => ({ id: `c${n}`, text: '', isCorrect: false, feedback: '' })) }, 34 + 26 + 3 * 44],
    ['a theorem with two paragraphs', theorem(1, [p(2, '<p>a</p>'), p(3, long)]), 34 + 26 + (34 + 26) + (34 + 5 * 26)],
  ])('%s', (_, block, height) => {
    expect(estimateBlockHeight(block)).toBe(height);
  });

  it('counts the leading blocks that fill a height, at least one', () => {
    const blocks = [p(1, '<p>a</p>'), p(2, '<p>b</p>'), p(3, '<p>c</p>')]; // 60 px each
    expect(leadingBlockCount(blocks, 10)).toBe(1);
    expect(leadingBlockCount(blocks, 120)).toBe(2);
    expect(leadingBlockCount(blocks, 121)).toBe(3);
    expect(leadingBlockCount(blocks, 10_000)).toBe(3);
    expect(leadingBlockCount([], 100)).toBe(0);
  });

  it('finds the top-level block that holds a nested block', () => {
    const blocks = [p(1), theorem(2, [p(3), theorem(4, [p(5)])]), p(6)];
    expect(topLevelBlockOf(blocks, 5)?.id).toBe(2);
    expect(topLevelBlockOf(blocks, 6)?.id).toBe(6);
    expect(topLevelBlockOf(blocks, 99)).toBeNull();
  });
});
