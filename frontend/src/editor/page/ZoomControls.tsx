import { keepFocus } from './keepFocus';
import type { Zoom } from './useZoom';
import { ZOOM_MAX, ZOOM_MIN, zoomPercent } from './zoom';

export function ZoomControls({ zoom }: { zoom: Zoom }) {
  return (
    <div className={zoom.controlsVisible ? 'zoom-controls-wrapper visible' : 'zoom-controls-wrapper'}>
      <div className="zoom-controls">
        <button type="button" onMouseDown={keepFocus} title="Zoom out (Ctrl+-)" aria-disabled={zoom.factor <= ZOOM_MIN} onClick={zoom.zoomOut}>
          −
        </button>
        <span className="zoom-value">{zoomPercent(zoom.factor)}</span>
        <button type="button" onMouseDown={keepFocus} title="Zoom in (Ctrl+=)" aria-disabled={zoom.factor >= ZOOM_MAX} onClick={zoom.zoomIn}>
          +
        </button>
        <button type="button" onMouseDown={keepFocus} title="Reset zoom (Ctrl+0)" aria-disabled={zoom.factor === 1} onClick={zoom.reset}>
          Reset
        </button>
      </div>
    </div>
  );
}
