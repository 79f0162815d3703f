// The scrolling area: the zoom layer with one page card per page of the note.
// Top-level blocks far from the view stand in until they come near it.

import { memo, useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { flushSync } from 'react-dom';
import { OpenSectionsContext, type OpenSections } from '../blocks/openSections';
import { followedBlockId, setBlockRevealer } from '../context/scrollBlockIntoView';
import type { BlockId, BlockList } from '../model/types';
import { useSelection } from '../selection/SelectionContext';
import type { BlockDrawing } from './blockDrawing';
import type { CanvasElements } from './canvasGeometry';
import type { CanvasPointer } from './CanvasPointer';
import { useCanvasPointer } from './canvasPointerContext';
import { CanvasDrawingContext, LazyBlocks, type CanvasDrawing } from './LazyBlock';
import { NearViewWatcher } from './nearViewWatcher';
import { splitPages } from './pages';
import { leadingBlockCount, topLevelBlockOf } from './standIn';
import { sameBlocks } from './standInRuns';
import { topLevelIdsHolding } from './undrawRules';
import type { Zoom } from './useZoom';
import { ZoomControls } from './ZoomControls';

export const EMPTY_NOTE_HINT = 'Drag components here, or click the buttons to add new ones.';

// Page arrays are rebuilt on every change; a card draws again only when one of its blocks changed.
const PageCard = memo(
  function PageCard({ blocks }: { blocks: BlockList }) {
    return (
      <div className="note-container">
        <LazyBlocks blocks={blocks} />
      </div>
    );
  },
  (a, b) => sameBlocks(a.blocks, b.blocks),
);

export interface CanvasProps {
  blocks: BlockList;
  zoom: Zoom;
  drawing: BlockDrawing;
}

/** Whether the user works with a drawn block: a field of it edits, or something in it has the focus. */
function inUse(element: Element): boolean {
  return element.contains(document.activeElement) || element.querySelector('[contenteditable="true"], .block.editing') !== null;
}

export const Canvas = memo(function Canvas({ blocks, zoom, drawing }: CanvasProps) {
  const pages = useMemo(() => splitPages(blocks), [blocks]);
  const latest = useRef(blocks);
  latest.current = blocks;
  const selection = useSelection();
  const pointer = useCanvasPointer();
  // The near-view watch, drags and the rubber band measure the canvas at the current zoom.
  const canvasRef = useRef<HTMLElement>(null);
  const layerRef = useRef<HTMLDivElement>(null);
  const factor = useRef(zoom.factor);
  factor.current = zoom.factor;
  const elements = useCallback(
    (): CanvasElements | null => (canvasRef.current && layerRef.current ? { canvas: canvasRef.current, layer: layerRef.current, zoom: factor.current } : null),
    [],
  );
  const canvas = useMemo<CanvasDrawing>(() => {
    // Far blocks go back to stand-ins, except those the user works with.
    const keeper = () => {
      const drag = pointer?.getDragState();
      const followed = followedBlockId();
      const held = [...selection.getSelectedIds(), ...(drag?.selectedIds ?? []), ...(drag?.blockId != null ? [drag.blockId] : [])];
      const kept = topLevelIdsHolding(latest.current, followed === null ? held : [...held, followed]);
      return (id: BlockId, element: Element) => kept.has(id) || inUse(element);
    };
    const blockOf = (id: BlockId) => latest.current.find((block) => block.id === id);
    return { drawing, watcher: new NearViewWatcher(drawing, elements, { keeper, blockOf }) };
  }, [drawing, selection, pointer, elements]);
  const [openSections] = useState<OpenSections>(() => new Map());
  useDrawnAtOnce(drawing, blocks, zoom.factor);
  useEffect(() => () => canvas.watcher.disconnect(), [canvas]);
  // A new zoom moves every stand-in in the layer.
  useEffect(() => canvas.watcher.runsMoved(), [canvas, zoom.factor]);

  // A block brought into view (from the contents, after an insertion) is drawn first.
  useEffect(
    () =>
      setBlockRevealer((id) => {
        const top = topLevelBlockOf(latest.current, id);
        if (top) drawing.drawNow([top.id]);
      }),
    [drawing],
  );

  // A printout holds the whole note; afterwards, far blocks stand in again.
  useEffect(() => {
    const drawEverything = () => flushSync(() => drawing.drawAll());
    const drawNearOnly = () => {
      drawing.stopDrawingAll(latest.current.map((block) => block.id));
      canvas.watcher.recheck();
    };
    window.addEventListener('beforeprint', drawEverything);
    window.addEventListener('afterprint', drawNearOnly);
    return () => {
      window.removeEventListener('beforeprint', drawEverything);
      window.removeEventListener('afterprint', drawNearOnly);
    };
  }, [drawing, canvas]);

  useEffect(() => pointer?.attach(elements), [pointer, elements]);

  return (
    <main ref={canvasRef} className="canvas" onMouseDown={(event) => pointer?.pressCanvas(event.nativeEvent)}>
      <div ref={layerRef} className="canvas-zoom" style={{ ['--zoom' as string]: zoom.factor, zoom: 'var(--zoom)' }}>
        <CanvasDrawingContext.Provider value={canvas}>
          <OpenSectionsContext.Provider value={openSections}>
            {blocks.length === 0 ? (
              <div className="note-container">
                <p className="empty-hint">{EMPTY_NOTE_HINT}</p>
              </div>
            ) : (
              pages.map((page, index) => <PageCard key={index} blocks={page} />)
            )}
          </OpenSectionsContext.Provider>
        </CanvasDrawingContext.Provider>
        <div className="canvas-end" />
        {pointer && <PointerOverlay pointer={pointer} />}
      </div>
      <ZoomControls zoom={zoom} />
    </main>
  );
});

/**
 * Blocks drawn in the same frame as the canvas: on opening, those that fill
 * the window; afterwards, the top-level blocks that were not in the list
 * before (added, pasted, restored by undo), since the user is looking at
 * them: as many of them as fill the window. A large paste leaves the rest
 * as stand-ins, drawn as they come near the view like any other.
 */
function useDrawnAtOnce(drawing: BlockDrawing, blocks: BlockList, zoomFactor: number) {
  const known = useRef<Set<BlockId> | null>(null);
  const windowHeight = (typeof window === 'undefined' ? 800 : window.innerHeight) / zoomFactor;
  if (known.current === null) {
    const count = leadingBlockCount(blocks, windowHeight);
    drawing.markDrawn(blocks.slice(0, count).map((block) => block.id));
    known.current = new Set(blocks.map((block) => block.id));
    return;
  }
  const seen = known.current;
  const fresh = blocks.filter((block) => !seen.has(block.id));
  if (fresh.length === 0) return;
  drawing.markDrawn(fresh.slice(0, leadingBlockCount(fresh, windowHeight)).map((block) => block.id));
  for (const block of fresh) seen.add(block.id);
}

/** The drop line and the rubber band, in the zoom layer's own coordinates. */
function PointerOverlay({ pointer }: { pointer: CanvasPointer }) {
  const view = useSyncExternalStore(pointer.subscribe, pointer.getView);
  return (
    <>
      {view.line && <div className="indicator-line" style={{ left: view.line.left, top: view.line.top, width: view.line.width }} />}
      {view.band && (
        <div
          className="selection-rectangle"
          style={{ left: view.band.left, top: view.band.top, width: view.band.width, height: view.band.height }}
        />
      )}
    </>
  );
}
