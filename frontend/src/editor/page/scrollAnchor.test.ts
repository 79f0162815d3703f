import { afterEach, describe, expect, it, vi } from 'vitest';
import { firstBlockInView, keepingBlockInView } from './scrollAnchor';

/** A canvas whose view starts at client y 100, holding top-level blocks laid out one below the other by height. */
function canvasWith(heights: number[], scrollTop: number) {
  const canvas = document.createElement('div');
  canvas.className = 'canvas';
  const container = document.createElement('div');
  container.className = 'note-container';
  canvas.append(container);
  document.body.append(canvas);
  vi.spyOn(canvas, 'getBoundingClientRect').mockReturnValue({ top: 100 } as DOMRect);
  canvas.scrollTop = scrollTop;
  const layout = { heights: [...heights] };
  const place = (element: HTMLElement, index: number) => {
    vi.spyOn(element, 'getBoundingClientRect').mockImplementation(() => {
      const top = 100 - canvas.scrollTop + layout.heights.slice(0, index).reduce((a, b) => a + b, 0);
      return { top, bottom: top + layout.heights[index] } as DOMRect;
    });
  };
  heights.forEach((_, index) => {
    const block = document.createElement('div');
    block.id = `block-${index + 1}`;
    block.dataset.blockId = String(index + 1);
    container.append(block);
    place(block, index);
  });
  /** Draws block `index`: it takes `height`, in a new element with the same id, as React does. */
  const draw = (index: number, height: number) => {
    layout.heights[index] = height;
    const old = container.children[index] as HTMLElement;
    const drawn = document.createElement('div');
    drawn.id = old.id;
    drawn.dataset.blockId = old.dataset.blockId;
    old.replaceWith(drawn);
    place(drawn, index);
  };
  return { canvas, draw };
}

afterEach(() => {
  vi.restoreAllMocks();
  document.body.innerHTML = '';
});

describe('keeping the block in view in place while blocks are drawn', () => {
  it.each<[string, number, number]>([
    ['at the top', 0, 1],
    ['inside the first block', 50, 1],
    ['exactly at a boundary', 100, 2],
    ['further down', 450, 5],
  ])('finds the first block in view %s', (_name, scrollTop, id) => {
    const { canvas } = canvasWith([100, 100, 100, 100, 100, 100], scrollTop);
    expect(firstBlockInView(canvas)?.id).toBe(`block-${id}`);
  });

  it.each<[string, number, number, number, number]>([
    // name, scrollTop, block drawn, its new height, scrollTop after
    ['a block above the view grows: the view follows it', 450, 1, 300, 650],
    ['a block above the view shrinks', 450, 2, 40, 390],
    ['the block in view itself is drawn: it stays put', 450, 4, 250, 450],
    ['a block below the view: nothing moves', 150, 5, 400, 150],
    ['at the very top nothing is kept: the note starts there', 0, 0, 300, 0],
  ])('%s', (_name, scrollTop, index, height, expected) => {
    const { canvas, draw } = canvasWith([100, 100, 100, 100, 100, 100], scrollTop);
    const anchorTop = firstBlockInView(canvas)!.getBoundingClientRect().top;
    const anchorId = firstBlockInView(canvas)!.id;
    keepingBlockInView(canvas, () => draw(index, height));
    expect(canvas.scrollTop).toBe(expected);
    if (scrollTop > 0) expect(document.getElementById(anchorId)!.getBoundingClientRect().top).toBe(anchorTop);
  });

  it('just draws when there is no canvas', () => {
    const apply = vi.fn();
    keepingBlockInView(null, apply);
    expect(apply).toHaveBeenCalledOnce();
  });
});
