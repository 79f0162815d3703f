// A figure's image source and display width.

export const SCALE_MIN = 0.1;
export const SCALE_MAX = 3;
export const SCALE_STEP = 0.1;
/** A new fit fraction closer than this to the last one changes nothing (no resize loops). */
export const FRACTION_EPSILON = 0.002;
/** The "+" button stops once the image fills this share of the column. */
export const FULL_WIDTH_PERCENT = 99.9;

const IMAGE_FILE = /\.(png|jpe?g|gif|webp|svg|bmp)(\?.*)?$/i;

/** Whether `content` names something to show as the figure's image. */
export function isImageSource(content: unknown): content is string {
  if (typeof content !== 'string' || content === '') return false;
  if (content.startsWith('data:image') || content.startsWith('blob:')) return true;
  if (/^https?:\/\//i.test(content)) return true;
  return IMAGE_FILE.test(content);
}

/** The share of the column the natural width takes, at most 1 (0 when nothing is known). */
export function fitFraction(naturalWidth: number, available: number): number {
  if (!(naturalWidth > 0) || !(available > 0)) return 1;
  return Math.min(naturalWidth / available, 1);
}

/** The image's width in percent of its parent. */
export function figureWidthPercent(fraction: number, imageScale: number | undefined): number {
  return Math.min(fraction * (imageScale ?? 1), 1) * 100;
}

/** The stored scale after a step: the plain sum, kept within bounds, not rounded. */
export function steppedScale(imageScale: number | undefined, step: number): number {
  return Math.min(SCALE_MAX, Math.max(SCALE_MIN, (imageScale ?? 1) + step));
}

export function scalePercent(imageScale: number | undefined): string {
  return `${Math.round((imageScale ?? 1) * 100)}%`;
}
