// What the main mouse button does on the canvas beyond clicks: dragging
// blocks and palette entries to a place shown by the drop line, and the
// rubber band that selects the blocks it covers. Both follow the pointer
// page-wide once pressed, scroll the canvas near its edges, and end on
// release (or Escape). One per editor page.
//
// Drags are pointer drags rather than the engine's drag and drop: the
// engine's native drag hands the pointer to the toolkit, which shows no drop
// line of ours while it runs and cannot be scrolled smoothly from the page.

import type { BlockOps } from '../context/BlockOpsContext';
import { blocksOnPath, findPath } from '../model/tree';
import type { BlockId, InsertPosition } from '../model/types';
import { AutoScroller } from '../selection/AutoScroller';
import { bandHits, bandRect, dragSelectionInfo, isForbiddenDropTarget, type BandRect, type Point } from '../selection/rules';
import type { SelectionStore } from '../selection/SelectionStore';
import { STAND_IN_CLASS } from '../context/scrollBlockIntoView';
import { CanvasGeometry, type CanvasElements } from './canvasGeometry';

/** What a drag carries: a block of the note (and the ids it moves) or a new block from the palette. */
export interface DragState {
  blockId: BlockId | null;
  parentId: BlockId | null;
  type: string | null;
  selectedIds: BlockId[] | null;
}

export interface DropIndicator {
  index: number;
  position: InsertPosition;
  parentId: BlockId | null;
}

export interface PointerView {
  dragging: boolean;
  /** The drop line in canvas coordinates. */
  line: { left: number; top: number; width: number } | null;
  band: BandRect | null;
}

const IDLE: PointerView = { dragging: false, line: null, band: null };

/** How far (client pixels) the pointer moves before a press becomes a drag. */
export const DRAG_THRESHOLD_PX = 5;

/** A press here never starts a drag: the element answers the pointer itself. */
const DRAG_BLOCKERS = [
  '.geogebra-container',
  'iframe',
  'canvas',
  '.figure-image svg',
  '.figure-scale',
  '.figure-upload',
  '.figure-paste',
  '.latex-preview',
  '[contenteditable="true"]',
  'input',
  'textarea',
  'select',
  'button',
  'label',
  '[class*="mc-choice"]',
  '.collapsible-trigger',
  '.floating-toolbar',
  '.toolbar-item',
].join(', ');

/** A press here on the canvas does not start a rubber band. */
const BAND_BLOCKERS = '.block, .block-standin, .rich-text-field, button, input, textarea, select, label, [contenteditable="true"], .zoom-controls';

type Ops = Pick<BlockOps, 'getBlocks' | 'addBlock' | 'reorderBlocks'>;

type Gesture =
  | { kind: 'none' }
  | { kind: 'pending'; start: Point; drag: () => DragState }
  | { kind: 'drag'; drag: DragState; indicator: DropIndicator | null; overBackground: boolean; last: Point }
  | { kind: 'band'; start: Point; last: Point };

export class CanvasPointer {
  private gesture: Gesture = { kind: 'none' };
  private view: PointerView = IDLE;
  private readonly listeners = new Set<() => void>();
  private readonly scroller: AutoScroller;
  private elements: () => CanvasElements | null = () => null;

  constructor(
    private readonly ops: Ops,
    private readonly selection: SelectionStore,
  ) {
    this.scroller = new AutoScroller(
      () => this.elements()?.canvas ?? null,
      () => this.followPointer(),
    );
  }

  /** The canvas registers where it is; returns the unregistering call. */
  attach(elements: () => CanvasElements | null): () => void {
    this.elements = elements;
    return () => {
      this.finish();
      this.elements = () => null;
    };
  }

  subscribe = (listener: () => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  getView = (): PointerView => this.view;

  getDragState(): DragState | null {
    return this.gesture.kind === 'drag' ? this.gesture.drag : null;
  }

  private show(view: PointerView) {
    this.view = view;
    for (const listener of [...this.listeners]) listener();
  }

  /** A main-button press on a block box; answers whether the block takes it (enclosing blocks then do not). */
  pressBlock(event: MouseEvent, blockId: BlockId, editing: boolean): boolean {
    if (event.button !== 0 || this.gesture.kind !== 'none') return false;
    const target = event.target as Element | null;
    if (editing || target?.closest?.(DRAG_BLOCKERS)) return false;
    const under = document.elementFromPoint(event.clientX, event.clientY);
    if (under?.closest(DRAG_BLOCKERS)) return false;
    const blocks = this.ops.getBlocks;
    const selection = this.selection;
    this.begin({
      kind: 'pending',
      start: { x: event.clientX, y: event.clientY },
      drag: () => {
        const info = dragSelectionInfo(blocks(), selection.getSelectedIds(), blockId);
        return { blockId, parentId: info.sourceParentId, type: null, selectedIds: info.blockIds };
      },
    });
    return true;
  }

  /** A main-button press on a palette entry. */
  pressPalette(event: MouseEvent, type: string): void {
    if (event.button !== 0 || this.gesture.kind !== 'none') return;
    this.begin({
      kind: 'pending',
      start: { x: event.clientX, y: event.clientY },
      drag: () => ({ blockId: null, parentId: null, type, selectedIds: null }),
    });
  }

  /** A main-button press on the canvas: starts a rubber band when it is not on a block or a control. */
  pressCanvas(event: MouseEvent): void {
    const elements = this.elements();
    if (event.button !== 0 || this.gesture.kind !== 'none' || !elements) return;
    const target = event.target as Element | null;
    if (target?.closest?.(BAND_BLOCKERS)) return;
    // A press on the canvas' own scroll bar scrolls.
    const canvasBox = elements.canvas.getBoundingClientRect();
    if (event.clientX >= canvasBox.left + elements.canvas.clientWidth) return;
    event.preventDefault();
    this.scroller.stop();
    this.selection.clear();
    const start = this.geometry(elements).point(event.clientX, event.clientY);
    this.begin({ kind: 'band', start, last: { x: event.clientX, y: event.clientY } });
    this.show({ ...IDLE, band: bandRect(start, start) });
  }

  private geometry(elements: CanvasElements) {
    return new CanvasGeometry(elements.layer, elements.zoom);
  }

  private begin(gesture: Gesture) {
    this.gesture = gesture;
    window.addEventListener('mousemove', this.onMove, true);
    window.addEventListener('mouseup', this.onUp, true);
    window.addEventListener('keydown', this.onKey, true);
  }

  private readonly onMove = (event: MouseEvent) => {
    const gesture = this.gesture;
    const point = { x: event.clientX, y: event.clientY };
    if (gesture.kind === 'pending') {
      if (Math.hypot(point.x - gesture.start.x, point.y - gesture.start.y) < DRAG_THRESHOLD_PX) return;
      this.gesture = { kind: 'drag', drag: gesture.drag(), indicator: null, overBackground: false, last: point };
      document.body.classList.add('block-dragging');
    }
    const active = this.gesture;
    if (active.kind !== 'drag' && active.kind !== 'band') return;
    event.preventDefault();
    active.last = point;
    this.followPointer();
    this.decideScroll(point);
  };

  /** Scrolling is decided at every movement: a band scrolls wherever the pointer is, a drag only over the canvas. */
  private decideScroll(point: Point) {
    const elements = this.elements();
    if (!elements || this.gesture.kind === 'none' || this.gesture.kind === 'pending') return this.scroller.stop();
    if (this.gesture.kind === 'drag') {
      const box = elements.canvas.getBoundingClientRect();
      const inside = point.x >= box.left && point.x <= box.right && point.y >= box.top && point.y <= box.bottom;
      if (!inside) return this.scroller.stop();
    }
    this.scroller.update(point.y);
  }

  /** Brings the band or the drop place up to date with the pointer (also after the canvas scrolled). */
  private followPointer() {
    const gesture = this.gesture;
    const elements = this.elements();
    if (!elements) return;
    if (gesture.kind === 'band') {
      const end = this.geometry(elements).point(gesture.last.x, gesture.last.y);
      this.show({ ...IDLE, band: bandRect(gesture.start, end) });
    } else if (gesture.kind === 'drag') {
      this.track(gesture, elements);
    }
  }

  /** The innermost block under the pointer decides the drop place. */
  private track(gesture: Extract<Gesture, { kind: 'drag' }>, elements: CanvasElements) {
    const under = document.elementFromPoint(gesture.last.x, gesture.last.y);
    const wrapper = under && elements.layer.contains(under) ? under.closest<HTMLElement>('[data-block-id]') : null;
    gesture.overBackground = !wrapper && !!under && elements.canvas.contains(under);
    gesture.indicator = null;
    let line: PointerView['line'] = null;
    if (wrapper) {
      const id = Number(wrapper.dataset.blockId);
      const blocks = this.ops.getBlocks();
      const path = findPath(blocks, id);
      if (path) {
        const chain = blocksOnPath(blocks, path);
        const parentId = chain.length > 1 ? chain[chain.length - 2].id : null;
        if (!isForbiddenDropTarget(blocks, gesture.drag, id, parentId)) {
          const geometry = this.geometry(elements);
          const box = geometry.box(wrapper);
          const pointerY = geometry.point(gesture.last.x, gesture.last.y).y;
          const position: InsertPosition = pointerY < (box.top + box.bottom) / 2 ? 'top' : 'bottom';
          gesture.indicator = { index: path[path.length - 1], position, parentId };
          line = { left: box.left, width: box.right - box.left, top: position === 'top' ? box.top : box.bottom };
        }
      }
    }
    const current = this.view.line;
    const same = current && line ? current.left === line.left && current.top === line.top && current.width === line.width : current === line;
    if (!same || !this.view.dragging) this.show({ dragging: true, line, band: null });
  }

  private readonly onUp = (event: MouseEvent) => {
    if (event.button !== 0) return;
    const gesture = this.gesture;
    this.finish();
    if (gesture.kind === 'band') {
      const elements = this.elements();
      if (!elements) return;
      const geometry = this.geometry(elements);
      const band = bandRect(gesture.start, geometry.point(event.clientX, event.clientY));
      const hits = bandHits(this.ops.getBlocks(), band, geometry.blockBoxes(band.top, band.bottom, STAND_IN_CLASS));
      if (hits.length > 0) this.selection.updateSelectionFromHits(this.ops.getBlocks(), hits);
    } else if (gesture.kind === 'drag') {
      swallowNextClick();
      this.drop(gesture.drag, gesture.indicator, gesture.overBackground);
    }
  };

  private drop(drag: DragState, indicator: DropIndicator | null, overBackground: boolean) {
    if (drag.type !== null) {
      if (indicator) this.ops.addBlock(drag.type, indicator.index, indicator.parentId, indicator.position);
      else if (overBackground) this.ops.addBlock(drag.type);
      return;
    }
    if (indicator && drag.selectedIds) {
      const at = indicator.position === 'top' ? indicator.index : indicator.index + 1;
      this.ops.reorderBlocks(drag.selectedIds, at, indicator.parentId);
    }
  }

  private readonly onKey = (event: KeyboardEvent) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    event.stopPropagation();
    this.finish();
  };

  /** Ends any gesture without acting on it. */
  finish(): void {
    window.removeEventListener('mousemove', this.onMove, true);
    window.removeEventListener('mouseup', this.onUp, true);
    window.removeEventListener('keydown', this.onKey, true);
    document.body.classList.remove('block-dragging');
    this.scroller.stop();
    this.gesture = { kind: 'none' };
    if (this.view !== IDLE) this.show(IDLE);
  }
}

/** The click that ends a drag lands wherever the pointer was released; it selects nothing there. */
function swallowNextClick() {
  const swallow = (event: MouseEvent) => {
    event.stopPropagation();
    event.preventDefault();
  };
  window.addEventListener('click', swallow, { capture: true, once: true });
  setTimeout(() => window.removeEventListener('click', swallow, true), 0);
}
