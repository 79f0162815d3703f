import { describe, expect, it } from 'vitest';
import { box, para, tree } from '../model/fixtures.test-util';
import { topMostIds } from '../model/tree';
import type { BlockId } from '../model/types';
import {
  AUTO_SCROLL_MAX_STEP_PX,
  AUTO_SCROLL_ZONE_PX,
  autoScrollStep,
  bandHits,
  bandRect,
  blocksInDocumentOrder,
  dragSelectionInfo,
  isForbiddenDropTarget,
  toCanvasPoint,
  type MeasuredBox,
} from './rules';
import { pasteTarget, SelectionStore } from './SelectionStore';

// 1, theorem 2 (3, 4), 5, example 6 (7, hint 8 (9)), 10
const note = tree(para(1), box(2, 'theorem', para(3), para(4)), para(5), box(6, 'example', para(7), box(8, 'hint', para(9))), para(10));

describe('top-most reduction', () => {
  it.each<[BlockId[], BlockId[]]>([
    [[3, 2], [2]],
    [[2, 3], [2]],
    [[9, 6, 1], [6, 1]],
    [[3, 4], [3, 4]],
    [[9, 8], [8]],
    [[10, 1], [10, 1]],
  ])('%j becomes %j', (ids, expected) => {
    expect(topMostIds(note, ids)).toEqual(expected);
  });

  it.each<[string, BlockId[], [BlockId, boolean][], BlockId[]]>([
    ['a plain click replaces', [1, 5], [[3, false]], [3]],
    ['ctrl-click adds', [1], [[5, true]], [1, 5]],
    ['ctrl-click on a selected block removes it', [1, 5], [[1, true]], [5]],
    ['ctrl-click on a child of a selected theorem keeps only the theorem', [2], [[3, true]], [2]],
    ['ctrl-click on a container of selected children keeps only the container', [3, 4], [[2, true]], [2]],
  ])('%s', (_, start, clicks, expected) => {
    const store = new SelectionStore();
    store.setSelectedBlockIds(start);
    for (const [id, additive] of clicks) store.selectBlock(note, id, additive);
    expect(store.getSelectedIds()).toEqual(expected);
    for (const id of expected) expect(store.isSelected(id)).toBe(true);
  });
});

describe('paste target', () => {
  it.each<[string, BlockId[], { targetParentId: BlockId | null; insertAt: number | null }]>([
    ['nothing selected appends at the top level', [], { targetParentId: null, insertAt: null }],
    ['after a top-level block', [1], { targetParentId: null, insertAt: 1 }],
    ['after the last selected block in document order, not selection order', [10, 3], { targetParentId: null, insertAt: 5 }],
    ['inside an example after a child', [7], { targetParentId: 6, insertAt: 1 }],
    ['deep inside a hint', [9], { targetParentId: 8, insertAt: 1 }],
    ['a child of a selected block counts as its ancestor', [2, 4], { targetParentId: null, insertAt: 2 }],
    ['ids no longer in the note append', [99], { targetParentId: null, insertAt: null }],
  ])('%s', (_, selected, expected) => {
    expect(pasteTarget(note, selected)).toEqual(expected);
  });
});

describe('what a drag carries', () => {
  // Blocks 2 and 5 of the top level and a child of block 3 selected, as in the usual example.
  const flat = tree(para(1), para(2), box(3, 'theorem', para(31), para(32)), para(4), para(5));
  it.each<[string, typeof note, BlockId[], BlockId, BlockId[], BlockId | null]>([
    ['a child of a selected theorem moves the whole theorem', note, [2], 3, [2], null],
    ['the nearest selected ancestor wins', note, [6], 9, [6], null],
    ['a selected block carries its selected siblings in selection order', flat, [5, 2, 31], 2, [5, 2], null],
    ['a selected child carries only selected siblings inside its parent', flat, [5, 31, 32], 32, [31, 32], 3],
    ['an unselected block moves alone from its parent', flat, [2, 5], 32, [32], 3],
    ['nothing selected moves the block alone', note, [], 7, [7], 6],
  ])('%s', (_, blocks, selected, id, blockIds, sourceParentId) => {
    expect(dragSelectionInfo(blocks, selected, id)).toEqual({ blockIds, sourceParentId });
  });

  it.each<[string, { blockId: BlockId | null; parentId: BlockId | null; selectedIds: BlockId[] | null }, BlockId, BlockId | null, boolean]>([
    ['the dragged block over itself', { blockId: 5, parentId: null, selectedIds: [5] }, 5, null, true],
    ['a child of a moved theorem', { blockId: 2, parentId: null, selectedIds: [2] }, 3, 2, true],
    ['a block outside the moved ones', { blockId: 2, parentId: null, selectedIds: [2] }, 5, null, false],
    ['a palette entry over any block', { blockId: null, parentId: null, selectedIds: null }, 3, 2, false],
  ])('drop place: %s is forbidden = %s', (_, drag, target, parent, forbidden) => {
    expect(isForbiddenDropTarget(note, drag, target, parent)).toBe(forbidden);
  });
});

describe('clipboard order', () => {
  it('collects blocks parents first in document order, whatever the selection order', () => {
    expect(blocksInDocumentOrder(note, [10, 7, 2]).map((b) => b.id)).toEqual([2, 7, 10]);
    expect(blocksInDocumentOrder(note, [])).toEqual([]);
  });
});

describe('rubber band', () => {
  // Boxes in unzoomed canvas coordinates: theorem 2 spans 100..300, its children 120..180 and 200..280.
  const boxes: MeasuredBox[] = [
    { id: 1, left: 0, right: 600, top: 0, bottom: 80 },
    { id: 2, left: 0, right: 600, top: 100, bottom: 300 },
    { id: 3, left: 20, right: 580, top: 120, bottom: 180 },
    { id: 4, left: 20, right: 580, top: 200, bottom: 280 },
    { id: 5, left: 0, right: 600, top: 320, bottom: 400 },
  ];
  it.each<[string, [number, number], [number, number], BlockId[]]>([
    ['covering the theorem wholly selects the theorem alone', [-10, 90], [610, 310], [2]],
    ['cutting through the theorem selects the two children it covers', [10, 110], [590, 290], [3, 4]],
    ['dragged upwards and leftwards too', [590, 290], [10, 110], [3, 4]],
    ['a band touching a box only partly hits nothing', [10, 50], [590, 150], []],
    ['a tiny band is a click and hits nothing', [0, 0], [3, 3], []],
    ['covering everything selects the top level', [-1, -1], [601, 401], [1, 2, 5]],
  ])('%s', (_, start, end, hits) => {
    const band = bandRect({ x: start[0], y: start[1] }, { x: end[0], y: end[1] });
    expect(bandHits(note, band, boxes)).toEqual(hits);
  });

  it.each<[number, [number, number], [number, number], [number, number]]>([
    [1, [150, 260], [100, 60], [50, 200]],
    [0.5, [150, 260], [100, 60], [100, 400]],
    [2, [150, 260], [100, 60], [25, 100]],
  ])('at zoom %s the client point %j over content at %j is %j in canvas coordinates', (zoom, client, origin, expected) => {
    expect(toCanvasPoint(client[0], client[1], origin[0], origin[1], zoom)).toEqual({ x: expected[0], y: expected[1] });
  });

  it('hits the same blocks at every zoom when boxes and pointer are converted alike', () => {
    for (const zoom of [0.5, 1, 2]) {
      const origin = { left: 40, top: -300 }; // a scrolled canvas
      const toClient = (x: number, y: number) => [origin.left + x * zoom, origin.top + y * zoom] as const;
      const measured = boxes.map((b) => {
        const [l, t] = toClient(b.left, b.top);
        const [r, bo] = toClient(b.right, b.bottom);
        const a = toCanvasPoint(l, t, origin.left, origin.top, zoom);
        const c = toCanvasPoint(r, bo, origin.left, origin.top, zoom);
        return { id: b.id, left: a.x, top: a.y, right: c.x, bottom: c.y };
      });
      const [sx, sy] = toClient(10, 110);
      const [ex, ey] = toClient(590, 290);
      const band = bandRect(toCanvasPoint(sx, sy, origin.left, origin.top, zoom), toCanvasPoint(ex, ey, origin.left, origin.top, zoom));
      expect(bandHits(note, band, measured)).toEqual([3, 4]);
    }
  });
});

describe('automatic scrolling', () => {
  const top = 100;
  const bottom = 700;
  it.each<[string, number, boolean, boolean, number]>([
    ['middle of the canvas', 400, true, true, 0],
    ['just outside the top zone', top + AUTO_SCROLL_ZONE_PX, true, true, 0],
    ['at the top edge, full speed up', top, true, true, -AUTO_SCROLL_MAX_STEP_PX],
    ['above the canvas, still full speed', top - 50, true, true, -AUTO_SCROLL_MAX_STEP_PX],
    ['at the bottom edge, full speed down', bottom, true, true, AUTO_SCROLL_MAX_STEP_PX],
    ['in the top zone of a canvas at its top', top + 5, false, true, 0],
    ['in the bottom zone of a canvas at its end', bottom - 5, true, false, 0],
    ['just inside the bottom zone, the slowest step', bottom - AUTO_SCROLL_ZONE_PX + 1, true, true, 1],
  ])('%s', (_, y, up, down, step) => {
    expect(autoScrollStep(y, top, bottom, up, down)).toBe(step);
  });

  it('speeds up steadily toward the edge, never jumping', () => {
    let previous = 0;
    for (let y = bottom - AUTO_SCROLL_ZONE_PX + 1; y <= bottom; y++) {
      const step = autoScrollStep(y, top, bottom, true, true);
      expect(step).toBeGreaterThanOrEqual(previous);
      expect(step - previous).toBeLessThanOrEqual(2);
      previous = step;
    }
    expect(previous).toBe(AUTO_SCROLL_MAX_STEP_PX);
  });
});
