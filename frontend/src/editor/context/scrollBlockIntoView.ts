// Brings a block into view after it was added or pasted. The block's element
// may appear a frame or two after the change, so a missing element is looked
// for again on the next animation frames. A block of a long note may not be
// drawn yet (only a stand-in, or nothing for a nested block): the canvas is
// asked to draw it first.

const MAX_ATTEMPTS = 6;
const VISIBLE_MARGIN_PX = 24;

export interface ScrollOptions {
  /** Scroll even when the block is already visible. */
  force?: boolean;
}

/** Marks the element the canvas shows in place of a block it has not drawn yet. */
export const STAND_IN_CLASS = 'block-standin';

let revealBlock: ((id: number) => void) | null = null;

/** The canvas registers how it draws a block on demand; returns the unregistering call. */
export function setBlockRevealer(reveal: (id: number) => void): () => void {
  revealBlock = reveal;
  return () => {
    if (revealBlock === reveal) revealBlock = null;
  };
}

export function scrollBlockIntoView(id: number, options: ScrollOptions = {}, attempt = 1): void {
  if (typeof document === 'undefined') return;
  let element = document.getElementById(`block-${id}`);
  if (element?.classList.contains(STAND_IN_CLASS) || (!element && attempt === 1)) {
    revealBlock?.(id);
    element = document.getElementById(`block-${id}`);
    if (element?.classList.contains(STAND_IN_CLASS)) element = null;
  }
  if (!element) {
    if (attempt < MAX_ATTEMPTS) requestAnimationFrame(() => scrollBlockIntoView(id, options, attempt + 1));
    return;
  }
  const canvas = element.closest<HTMLElement>('.canvas');
  if (!canvas) {
    element.scrollIntoView({ block: 'center' });
    return;
  }
  if (isVisible(element, canvas) && !options.force) return;
  const target = centre(element, canvas, 'smooth');
  // Blocks above it that are still stand-ins change height as they are drawn: follow the block.
  if (canvas.querySelector(`.${STAND_IN_CLASS}`)) followUntilSettled(id, canvas, target, MAX_CORRECTIONS);
}

function isVisible(element: Element, canvas: Element): boolean {
  const box = element.getBoundingClientRect();
  const view = canvas.getBoundingClientRect();
  return box.top >= view.top + VISIBLE_MARGIN_PX && box.bottom <= view.bottom - VISIBLE_MARGIN_PX;
}

/** Scrolls the block to the middle of the canvas; returns the scroll position asked for. */
function centre(element: Element, canvas: HTMLElement, behavior: ScrollBehavior): number {
  const box = element.getBoundingClientRect();
  const view = canvas.getBoundingClientRect();
  const blockCentre = box.top - view.top + canvas.scrollTop + box.height / 2;
  const top = Math.max(0, blockCentre - canvas.clientHeight / 2);
  canvas.scrollTo({ top, behavior });
  return top;
}

/** Whether the canvas came to rest where it was sent (as far as its height allows). */
function restsAt(canvas: HTMLElement, target: number): boolean {
  const bottom = Math.max(0, canvas.scrollHeight - canvas.clientHeight);
  return Math.abs(canvas.scrollTop - Math.min(target, bottom)) <= 2;
}

const MAX_CORRECTIONS = 5;
/** Frames without scrolling after which the scroll counts as finished. */
const STILL_FRAMES = 3;
const MAX_FOLLOW_FRAMES = 240;

/**
 * Once the canvas stops scrolling, centres the block again if it moved out of
 * view meanwhile. A scroll that ends somewhere else was the user's own (a
 * wheel, a key, the scroll bar): the block is let go rather than pulled back.
 */
function followUntilSettled(id: number, canvas: HTMLElement, target: number, corrections: number): void {
  let last = Number.NaN;
  let still = 0;
  let frames = 0;
  const step = () => {
    const element = document.getElementById(`block-${id}`);
    if (!element || !canvas.isConnected || ++frames > MAX_FOLLOW_FRAMES) return;
    if (canvas.scrollTop === last) still++;
    else {
      still = 0;
      last = canvas.scrollTop;
    }
    if (still < STILL_FRAMES) {
      requestAnimationFrame(step);
      return;
    }
    if (isVisible(element, canvas) || corrections === 0 || !restsAt(canvas, target)) return;
    followUntilSettled(id, canvas, centre(element, canvas, 'auto'), corrections - 1);
  };
  requestAnimationFrame(step);
}
