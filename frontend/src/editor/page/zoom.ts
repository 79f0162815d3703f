// Zoom arithmetic of the canvas: steps of 0.1 between 0.5 and 2, rounded to one decimal.

export const ZOOM_MIN = 0.5;
export const ZOOM_MAX = 2;
export const ZOOM_STEP = 0.1;
export const ZOOM_CONTROLS_VISIBLE_MS = 3000;

/** The factor after a step, or null when it would not change. */
export function steppedZoom(current: number, step: number): number | null {
  const next = Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, Math.round(10 * (current + step)) / 10));
  return next === current ? null : next;
}

export function zoomPercent(factor: number): string {
  return `${Math.round(factor * 100)}%`;
}
