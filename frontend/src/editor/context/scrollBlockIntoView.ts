// Brings a block into view after it was added or pasted. The block's element
// may appear a frame or two after the change, so a missing element is looked
// for again on the next animation frames.

const MAX_ATTEMPTS = 6;
const VISIBLE_MARGIN_PX = 24;

export interface ScrollOptions {
  /** Scroll even when the block is already visible. */
  force?: boolean;
}

export function scrollBlockIntoView(id: number, options: ScrollOptions = {}, attempt = 1): void {
  if (typeof document === 'undefined') return;
  const element = document.getElementById(`block-${id}`);
  if (!element) {
    if (attempt < MAX_ATTEMPTS) requestAnimationFrame(() => scrollBlockIntoView(id, options, attempt + 1));
    return;
  }
  const canvas = element.closest<HTMLElement>('.canvas');
  if (!canvas) {
    element.scrollIntoView({ block: 'center' });
    return;
  }
  const box = element.getBoundingClientRect();
  const view = canvas.getBoundingClientRect();
  const visible = box.top >= view.top + VISIBLE_MARGIN_PX && box.bottom <= view.bottom - VISIBLE_MARGIN_PX;
  if (visible && !options.force) return;
  const blockCentre = box.top - view.top + canvas.scrollTop + box.height / 2;
  canvas.scrollTo({ top: Math.max(0, blockCentre - canvas.clientHeight / 2), behavior: 'smooth' });
}
