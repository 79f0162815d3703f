import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Block } from '../model/types';
import { cleanup, render } from '../../testing/render';
import { BlockDrawing, type FrameScheduler } from './blockDrawing';
import { CanvasDrawingContext, LazyBlocks } from './LazyBlock';
import { NearViewWatcher } from './nearViewWatcher';

// A drawn block stands for itself; it counts its mounts.
const mounts = vi.hoisted(() => new Map<number, number>());
vi.mock('../blocks/BlockView', async () => {
  const { useEffect } = await import('react');
  return {
    BlockView: ({ block }: { block: { id: number } }) => {
      useEffect(() => void mounts.set(block.id, (mounts.get(block.id) ?? 0) + 1), [block.id]);
      return <div className="block-wrapper" id={`block-${block.id}`} data-block-id={block.id} />;
    },
  };
});

/** The elements the canvas's near-view watch observes. */
const observed = new Set<Element>();
class RecordingObserver {
  observe = (element: Element) => observed.add(element);
  unobserve = (element: Element) => observed.delete(element);
  disconnect = () => observed.clear();
}

beforeEach(() => {
  vi.stubGlobal('IntersectionObserver', RecordingObserver);
  mounts.clear();
  observed.clear();
});
afterEach(async () => {
  await cleanup();
  vi.unstubAllGlobals();
});

const p = (id: number): Block => ({ id, type: 'paragraph', content: '<p>Some text</p>', title: '', heading: 'paragraph', children: null });
const blocks = [1, 2, 3, 4, 5, 6].map(p);

async function renderCard() {
  const frames: FrameScheduler = { nextFrame: () => {}, now: () => 0, commit: (apply) => apply() };
  const drawing = new BlockDrawing(frames);
  drawing.markDrawn([1]);
  const watcher = new NearViewWatcher(drawing);
  const { container } = await render(
    <div className="canvas">
      <div className="note-container">
        <CanvasDrawingContext.Provider value={{ drawing, watcher }}>
          <LazyBlocks blocks={blocks} />
        </CanvasDrawingContext.Provider>
      </div>
    </div>,
  );
  const card = container.querySelector('.note-container')!;
  /** The card's children: drawn blocks by id, runs of stand-ins as their ids in brackets. */
  const shape = () =>
    [...card.children].map((child) =>
      child.classList.contains('block-standin-run') ? `[${[...child.children].map((s) => (s as HTMLElement).dataset.blockId).join(' ')}]` : (child as HTMLElement).dataset.blockId,
    );
  return { drawing, card, shape };
}

describe('the top-level blocks of a page card', () => {
  it('holds consecutive stand-ins in one box, each keeping its element id, height and watch', async () => {
    const { card, shape } = await renderCard();
    expect(shape()).toEqual(['1', '[2 3 4 5 6]']);
    for (const id of [2, 3, 4, 5, 6]) {
      const standIn = card.querySelector<HTMLElement>(`#block-${id}`)!;
      expect(standIn.classList.contains('block-standin')).toBe(true);
      expect(parseFloat(standIn.style.height)).toBeGreaterThan(0);
      expect(observed.has(standIn)).toBe(true);
    }
  });

  it('splits and joins the runs as blocks are drawn and un-drawn, without drawing the drawn blocks again', async () => {
    const { drawing, card, shape } = await renderCard();
    const first = card.querySelector('#block-1');
    await act(async () => drawing.drawNow([4]));
    expect(shape()).toEqual(['1', '[2 3]', '4', '[5 6]']);
    const sixth = card.querySelector('#block-6');
    await act(async () => drawing.drawNow([2, 3, 5]));
    expect(shape()).toEqual(['1', '2', '3', '4', '5', '[6]']);
    // A run that loses blocks keeps the stand-ins left in it.
    expect(card.querySelector('#block-6')).toBe(sixth);
    const fourth = card.querySelector('#block-4');
    await act(async () => drawing.undraw([{ block: blocks[2], height: 77 }]));
    expect(shape()).toEqual(['1', '2', '[3]', '4', '5', '[6]']);
    expect(card.querySelector<HTMLElement>('#block-3')!.style.height).toBe('77px');
    // The blocks that stayed drawn are the same elements, mounted once.
    expect(card.querySelector('#block-1')).toBe(first);
    expect(card.querySelector('#block-4')).toBe(fourth);
    expect(Object.fromEntries(mounts)).toEqual({ 1: 1, 2: 1, 3: 1, 4: 1, 5: 1 });
    // Every stand-in left is watched; none that went away still is.
    expect([...observed].map((e) => (e as HTMLElement).dataset.blockId).sort()).toEqual(['3', '6']);
  });
});
