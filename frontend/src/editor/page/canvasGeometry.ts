// Positions on the canvas in unzoomed canvas coordinates: pixels of the zoom
// layer before its zoom, from its top-left corner. A rubber band, the drop
// line and the hit test all work in these, so they hold at every zoom.
//
// Pointer events give true client pixels. Client rectangles of elements in
// (and of) a layer with CSS `zoom` are true pixels in engines that follow the
// standardised zoom, but WebKitGTK answers them divided by the element's
// zoom (measured: at zoom 2 a child 100 px down the layer reports 100, not
// 200). Which of the two the engine does is measured once.

import type { MeasuredBox, Point } from '../selection/rules';
import { TOP_LEVEL_BLOCKS } from './standInRuns';

let rectsDividedByZoom: boolean | null = null;

function engineDividesRects(): boolean {
  if (rectsDividedByZoom !== null) return rectsDividedByZoom;
  const layer = document.createElement('div');
  layer.style.cssText = 'position:absolute;left:0;top:0;visibility:hidden;zoom:2';
  const child = document.createElement('div');
  child.style.cssText = 'margin-top:10px;height:1px';
  layer.append(child);
  document.body.append(layer);
  const offset = child.getBoundingClientRect().top - layer.getBoundingClientRect().top;
  layer.remove();
  rectsDividedByZoom = Math.abs(offset - 10) < Math.abs(offset - 20);
  return rectsDividedByZoom;
}

/** The scrolling canvas, its zoom layer and the layer's zoom factor. */
export interface CanvasElements {
  canvas: HTMLElement;
  layer: HTMLElement;
  zoom: number;
}

/** Converts between client pixels and the zoom layer's unzoomed coordinates. */
export class CanvasGeometry {
  private readonly scale: number;
  private readonly originLeft: number;
  private readonly originTop: number;

  /** Measured when made: make a new one after scrolling. */
  constructor(
    private readonly layer: HTMLElement,
    private readonly zoom: number,
  ) {
    this.scale = engineDividesRects() ? zoom : 1;
    const origin = layer.getBoundingClientRect();
    this.originLeft = origin.left * this.scale;
    this.originTop = origin.top * this.scale;
  }

  point(clientX: number, clientY: number): Point {
    return { x: (clientX - this.originLeft) / this.zoom, y: (clientY - this.originTop) / this.zoom };
  }

  /** An element's box in canvas coordinates; the element is inside the layer. */
  box(element: Element): { left: number; top: number; right: number; bottom: number } {
    const rect = element.getBoundingClientRect();
    const a = this.point(rect.left * this.scale, rect.top * this.scale);
    const b = this.point(rect.right * this.scale, rect.bottom * this.scale);
    return { left: a.x, top: a.y, right: b.x, bottom: b.y };
  }

  /**
   * The boxes (class `block`) of drawn blocks and the stand-ins of blocks not
   * drawn yet, measured only inside top-level wrappers that reach `top`..`bottom`.
   */
  blockBoxes(top: number, bottom: number, standInClass: string): MeasuredBox[] {
    const boxes: MeasuredBox[] = [];
    for (const item of this.layer.querySelectorAll<HTMLElement>(TOP_LEVEL_BLOCKS)) {
      const outer = this.box(item);
      if (outer.bottom < top || outer.top > bottom) continue;
      if (item.classList.contains(standInClass)) {
        boxes.push({ id: Number(item.dataset.blockId), ...outer });
        continue;
      }
      const wrappers = [item, ...item.querySelectorAll<HTMLElement>('.block-wrapper[data-block-id]')];
      for (const wrapper of wrappers) {
        const blockBox = wrapper.querySelector(':scope > .block');
        if (blockBox) boxes.push({ id: Number(wrapper.dataset.blockId), ...this.box(blockBox) });
      }
    }
    return boxes;
  }
}
