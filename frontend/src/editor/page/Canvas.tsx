// The scrolling area: the zoom layer with one page card per page of the note.

import { memo, useMemo } from 'react';
import { BlockView } from '../blocks/BlockView';
import type { BlockList } from '../model/types';
import { splitPages } from './pages';
import type { Zoom } from './useZoom';
import { ZoomControls } from './ZoomControls';

export const EMPTY_NOTE_HINT = 'Drag components here, or click the buttons to add new ones.';

const PageCard = memo(function PageCard({ blocks }: { blocks: BlockList }) {
  return (
    <div className="note-container">
      {blocks.map((block) => (
        <BlockView key={block.id} block={block} parentId={null} />
      ))}
    </div>
  );
}, samePage);

// Page arrays are rebuilt on every change; a card draws again only when one of its blocks changed.
function samePage(a: { blocks: BlockList }, b: { blocks: BlockList }): boolean {
  return a.blocks.length === b.blocks.length && a.blocks.every((block, i) => block === b.blocks[i]);
}

export interface CanvasProps {
  blocks: BlockList;
  zoom: Zoom;
  onBackgroundPress?: () => void;
}

export const Canvas = memo(function Canvas({ blocks, zoom, onBackgroundPress }: CanvasProps) {
  const pages = useMemo(() => splitPages(blocks), [blocks]);
  return (
    <main className="canvas" onMouseDown={(event) => event.target === event.currentTarget && onBackgroundPress?.()}>
      <div className="canvas-zoom" style={{ ['--zoom' as string]: zoom.factor, zoom: 'var(--zoom)' }}>
        {blocks.length === 0 ? (
          <div className="note-container">
            <p className="empty-hint">{EMPTY_NOTE_HINT}</p>
          </div>
        ) : (
          pages.map((page, index) => <PageCard key={index} blocks={page} />)
        )}
        <div className="canvas-end" />
      </div>
      <ZoomControls zoom={zoom} />
    </main>
  );
});
