// The canvas zoom factor (not stored) and the 3-second visibility of its controls.

import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { ZOOM_CONTROLS_VISIBLE_MS, ZOOM_STEP, steppedZoom } from './zoom';

export interface Zoom {
  factor: number;
  controlsVisible: boolean;
  zoomIn: () => void;
  zoomOut: () => void;
  reset: () => void;
}

export function useZoom(): Zoom {
  const [factor, setFactor] = useState(1);
  const [controlsVisible, setControlsVisible] = useState(false);
  const current = useRef(1);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const apply = useCallback((next: number | null) => {
    if (next === null || next === current.current) return;
    current.current = next;
    setFactor(next);
    setControlsVisible(true);
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = setTimeout(() => setControlsVisible(false), ZOOM_CONTROLS_VISIBLE_MS);
  }, []);

  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );

  return useMemo(
    () => ({
      factor,
      controlsVisible,
      zoomIn: () => apply(steppedZoom(current.current, ZOOM_STEP)),
      zoomOut: () => apply(steppedZoom(current.current, -ZOOM_STEP)),
      reset: () => apply(1),
    }),
    [factor, controlsVisible, apply],
  );
}
