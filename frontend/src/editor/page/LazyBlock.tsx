// The top-level blocks on the canvas: each drawn for real once it comes
// near the view, and until then a stand-in of about its height (its measured
// height when it was drawn before) that keeps its element id, so scrolling
// to it still works. A drawn block far out of view stands in again.
// Consecutive stand-ins share one box (`standInRuns.ts`), watched as one for
// those of them that come near (`standInRunWatch.ts`).

import { createContext, memo, useContext, useLayoutEffect, useRef, useState, useSyncExternalStore } from 'react';
import { BlockView } from '../blocks/BlockView';
import { STAND_IN_CLASS } from '../context/scrollBlockIntoView';
import type { Block, BlockList } from '../model/types';
import type { BlockDrawing } from './blockDrawing';
import type { NearViewWatcher } from './nearViewWatcher';
import { estimateBlockHeight } from './standIn';
import { CardRuns, sameBlocks, STAND_IN_RUN_CLASS } from './standInRuns';

export interface CanvasDrawing {
  drawing: BlockDrawing;
  watcher: NearViewWatcher;
}

export const CanvasDrawingContext = createContext<CanvasDrawing | null>(null);

/** The top-level blocks of one page card: drawn blocks, and the stand-ins of the others in runs. */
export function LazyBlocks({ blocks }: { blocks: BlockList }) {
  const { drawing } = useCanvasDrawing();
  useSyncExternalStore(drawing.subscribe, drawing.getVersion);
  const [runs] = useState(() => new CardRuns());
  return runs
    .items(blocks, drawing.isDrawn)
    .map((item) => ('drawn' in item ? <DrawnBlock key={item.drawn.id} block={item.drawn} /> : <StandInRun key={item.key} blocks={item.standIns} />));
}

function useCanvasDrawing(): CanvasDrawing {
  const canvas = useContext(CanvasDrawingContext);
  if (!canvas) throw new Error('LazyBlocks must be used within a CanvasDrawingContext');
  return canvas;
}

/** A drawn block; its frame carries the element id, watched for going far away. */
const DrawnBlock = memo(function DrawnBlock({ block }: { block: Block }) {
  const { watcher } = useCanvasDrawing();
  const id = block.id;
  useLayoutEffect(() => {
    const element = document.getElementById(`block-${id}`);
    return element ? watcher.watchDrawn(element, id) : undefined;
  }, [watcher, id]);
  return <BlockView block={block} parentId={null} />;
});

/** A run of stand-ins, watched as one for those of them that come near the view. */
const StandInRun = memo(
  function StandInRun({ blocks }: { blocks: Block[] }) {
    const { watcher } = useCanvasDrawing();
    const box = useRef<HTMLDivElement>(null);
    useLayoutEffect(() => watcher.watchRun(box.current!), [watcher]);
    // Drawn or standing in again, blocks leave or join the run and move what follows.
    useLayoutEffect(() => watcher.runsMoved(), [watcher, blocks]);
    return (
      <div ref={box} className={STAND_IN_RUN_CLASS}>
        {blocks.map((block) => (
          <StandIn key={block.id} block={block} />
        ))}
      </div>
    );
  },
  (a, b) => sameBlocks(a.blocks, b.blocks),
);

const StandIn = memo(function StandIn({ block }: { block: Block }) {
  const { drawing } = useCanvasDrawing();
  const id = block.id;
  return (
    <div
      className={STAND_IN_CLASS}
      id={`block-${id}`}
      data-block-id={id}
      aria-hidden="true"
      style={{ height: drawing.measuredHeight(block) ?? estimateBlockHeight(block) }}
    />
  );
});
