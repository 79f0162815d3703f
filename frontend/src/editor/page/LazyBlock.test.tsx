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

/** The elements the canvas's near-view watch observes, and the observer that reports on them. */
const observed = new Set<Element>();
let report: (target: Element, isIntersecting: boolean) => void = () => {};
class RecordingObserver {
  constructor(callback: (entries: Partial<IntersectionObserverEntry>[]) => void) {
    report = (target, isIntersecting) => callback([{ target, isIntersecting }]);
  }
  observe = (element: Element) => observed.add(element);
  unobserve = (element: Element) => observed.delete(element);
  disconnect = () => observed.clear();
}

/** Animation frames, run by hand. */
const frames: (() => void)[] = [];
const runFrames = () => frames.splice(0).forEach((callback) => callback());

beforeEach(() => {
  vi.stubGlobal('IntersectionObserver', RecordingObserver);
  vi.stubGlobal('requestAnimationFrame', (callback: () => void) => frames.push(callback));
  mounts.clear();
  observed.clear();
  frames.length = 0;
});
afterEach(async () => {
  await cleanup();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const p = (id: number): Block => ({ id, type: 'paragraph', content: '<p>Some text</p>', title: '', heading: 'paragraph', children: null });

async function renderCard(blocks: Block[], zoom = 1) {
  const drawingFrames: FrameScheduler = { nextFrame: () => {}, now: () => 0, commit: (apply) => apply() };
  const drawing = new BlockDrawing(drawingFrames);
  drawing.markDrawn([1]);
  const canvasElements = () => {
    const canvas = document.querySelector<HTMLElement>('.canvas');
    const layer = document.querySelector<HTMLElement>('.canvas-zoom');
    return canvas && layer ? { canvas, layer, zoom } : null;
  };
  const watcher = new NearViewWatcher(drawing, canvasElements);
  const card = (list: Block[]) => (
    <div className="canvas">
      <div className="canvas-zoom">
        <div className="note-container">
          <CanvasDrawingContext.Provider value={{ drawing, watcher }}>
            <LazyBlocks blocks={list} />
          </CanvasDrawingContext.Provider>
        </div>
      </div>
    </div>
  );
  const { container, rerender } = await render(card(blocks));
  const element = container.querySelector('.note-container')!;
  /** The card's children: drawn blocks by id, runs of stand-ins as their ids in brackets. */
  const shape = () =>
    [...element.children].map((child) =>
      child.classList.contains('block-standin-run') ? `[${[...child.children].map((s) => (s as HTMLElement).dataset.blockId).join(' ')}]` : (child as HTMLElement).dataset.blockId,
    );
  return { drawing, watcher, card: element, shape, rerender: (list: Block[]) => rerender(card(list)) };
}

describe('the top-level blocks of a page card', () => {
  const blocks = [1, 2, 3, 4, 5, 6].map(p);

  it('holds consecutive stand-ins in one box, each keeping its element id and height, the box watched in their place', async () => {
    const { card, shape } = await renderCard(blocks);
    expect(shape()).toEqual(['1', '[2 3 4 5 6]']);
    for (const id of [2, 3, 4, 5, 6]) {
      const standIn = card.querySelector<HTMLElement>(`#block-${id}`)!;
      expect(standIn.classList.contains('block-standin')).toBe(true);
      expect(parseFloat(standIn.style.height)).toBeGreaterThan(0);
    }
    expect([...observed]).toEqual([card.querySelector('.block-standin-run')]);
  });

  it('splits and joins the runs as blocks are drawn and un-drawn, without drawing the drawn blocks again', async () => {
    const { drawing, card, shape } = await renderCard(blocks);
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
    // Every run left is watched; none that went away still is.
    expect(new Set(observed)).toEqual(new Set(card.querySelectorAll('.block-standin-run')));
  });
});

/**
 * A stand-in layout of the card as WebKitGTK gives it: a canvas 600 px
 * high at the top of the window, scrolled by `scroll` true pixels, its layer
 * zoomed by `zoom`. Drawn blocks are 100 px high, stand-ins as their style
 * says, stacked from the layer's top; offsets are unzoomed pixels from the
 * layer, client rectangles in the layer are divided by the zoom.
 */
const VIEW_PX = 600;
const DRAWN_PX = 100;
const layout = { scroll: 0, zoom: 1 };

function heightOf(element: Element): number {
  if (element.classList.contains('block-standin')) return parseFloat((element as HTMLElement).style.height);
  if (element.classList.contains('block-standin-run')) return [...element.children].reduce((sum, child) => sum + heightOf(child), 0);
  return DRAWN_PX;
}

/** The element's top in the layer, unzoomed; null outside the card. */
function topOf(element: Element): number | null {
  const parent = element.parentElement;
  if (!parent || !(parent.classList.contains('note-container') || parent.classList.contains('block-standin-run'))) return null;
  let top = parent.classList.contains('note-container') ? 0 : topOf(parent)!;
  for (let sibling = element.previousElementSibling; sibling; sibling = sibling.previousElementSibling) top += heightOf(sibling);
  return top;
}

function clientRect(element: Element): DOMRect {
  if (element.classList.contains('canvas')) return new DOMRect(0, 0, 800, VIEW_PX);
  const layerTop = -layout.scroll; // true pixels
  if (element.classList.contains('canvas-zoom')) return new DOMRect(0, layerTop / layout.zoom, 800, 10_000);
  const top = topOf(element);
  if (top === null) return new DOMRect(0, 0, 0, 0);
  return new DOMRect(0, (layerTop + layout.zoom * top) / layout.zoom, 800, heightOf(element));
}

function useLayout(scroll: number, zoom: number) {
  Object.assign(layout, { scroll, zoom });
  vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (this: Element) {
    return clientRect(this);
  });
  vi.spyOn(HTMLElement.prototype, 'offsetTop', 'get').mockImplementation(function (this: HTMLElement) {
    return topOf(this) ?? 0;
  });
  vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockImplementation(function (this: HTMLElement) {
    return heightOf(this);
  });
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockImplementation(function (this: HTMLElement) {
    return this.classList.contains('canvas') ? VIEW_PX : 0;
  });
}

const range = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

/** Scrolls the canvas and runs the frame that follows. */
function scrollTo(scroll: number) {
  layout.scroll = scroll;
  document.querySelector('.canvas')!.dispatchEvent(new Event('scroll'));
  runFrames();
}

async function watchedCard(zoom: number) {
  useLayout(0, zoom);
  // Block 1 is drawn (0-100); stand-in k lies at 100 + (k - 2) * 60 in the layer.
  const blocks = range(1, 60).map(p);
  const rendered = await renderCard(blocks, zoom);
  const requested = vi.spyOn(rendered.drawing, 'request');
  const cancelled = vi.spyOn(rendered.drawing, 'cancel');
  const calls = () => {
    const seen = { requested: requested.mock.calls.map(([id]) => id), cancelled: cancelled.mock.calls.map(([id]) => id) };
    requested.mockClear();
    cancelled.mockClear();
    return seen;
  };
  return { ...rendered, blocks, calls, run: () => rendered.card.querySelector('.block-standin-run')! };
}

describe('the stand-ins of a run near the view', () => {
  // The near region is the canvas grown by 1200 px: -1200..1800 true pixels, (scroll - 1200) / zoom .. (scroll + 1800) / zoom in the layer.
  it.each([
    ['at zoom 1', 1, { opened: range(2, 30), scroll: 1500, requested: range(31, 55), cancelled: range(2, 4) }],
    ['at zoom 2', 2, { opened: range(2, 15), scroll: 2000, requested: range(16, 32), cancelled: range(2, 5) }],
  ])('requests those within the near region %s, and as the canvas scrolls those that came near, cancelling those that left', async (_name, zoom, expected) => {
    const { run, calls } = await watchedCard(zoom);
    // A new run is looked at in the next frame, before the engine reports on it.
    runFrames();
    expect(calls()).toEqual({ requested: expected.opened, cancelled: [] });
    report(run(), true);
    expect(calls()).toEqual({ requested: [], cancelled: [] });
    scrollTo(expected.scroll);
    expect(calls()).toEqual({ requested: expected.requested, cancelled: expected.cancelled });
    // Scrolled again to the same place: nothing new.
    scrollTo(expected.scroll);
    expect(calls()).toEqual({ requested: [], cancelled: [] });
  });

  it('looks again when the run changes, never on a keystroke, and stops when the run leaves the near region', async () => {
    const { drawing, blocks, run, calls, rerender } = await watchedCard(1);
    runFrames();
    report(run(), true);
    scrollTo(1500); // near: 5..55
    calls();
    // Blocks 2..10 drawn (100 px each) push the stand-ins left down by 360 px: 50..55 leave the region.
    await act(async () => drawing.drawNow(range(2, 10)));
    expect(calls()).toEqual({ requested: [], cancelled: [] });
    runFrames();
    expect(calls()).toEqual({ requested: [], cancelled: range(50, 55) });
    // A keystroke gives the edited block a new record; the run's blocks are the same: no pass.
    await rerender([{ ...blocks[0], content: '<p>Some text and more</p>' }, ...blocks.slice(1)]);
    expect(frames).toHaveLength(0);
    // Reported out of the near region, the run's near stand-ins are cancelled, and scrolling no longer looks.
    report(run(), false);
    expect(calls()).toEqual({ requested: [], cancelled: range(11, 49) });
    scrollTo(1600);
    expect(frames).toHaveLength(0);
    expect(calls()).toEqual({ requested: [], cancelled: [] });
  });

  it('keeps the request of a near stand-in whose run split, and cancels one that moved out of reach', async () => {
    const { drawing, run, calls, shape } = await watchedCard(1);
    runFrames();
    report(run(), true); // near: 2..30
    calls();
    // Block 20 drawn in the middle: 21.. stand in a new run, still near up to 29 (30 moved 40 px down, out of reach).
    await act(async () => drawing.drawNow([20]));
    expect(shape().slice(0, 3)).toEqual(['1', `[${range(2, 19).join(' ')}]`, '20']);
    runFrames();
    const { requested, cancelled } = calls();
    expect(cancelled).toEqual([30]);
    expect(new Set(requested)).toEqual(new Set(range(21, 29)));
    drawing.drawNow(range(2, 60).filter((id) => id !== 30));
    expect(drawing.isDrawn(30)).toBe(false);
  });
});
