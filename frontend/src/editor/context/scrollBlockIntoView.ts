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
  following?.abort();
  following = null;
  centre(element, canvas, 'smooth');
  // Blocks above it that are still stand-ins change height as they are drawn: follow the block.
  if (canvas.querySelector(`.${STAND_IN_CLASS}`)) follow(id, canvas);
}

function isVisible(element: Element, canvas: Element): boolean {
  const box = element.getBoundingClientRect();
  const view = canvas.getBoundingClientRect();
  return box.top >= view.top + VISIBLE_MARGIN_PX && box.bottom <= view.bottom - VISIBLE_MARGIN_PX;
}

function centre(element: Element, canvas: HTMLElement, behavior: ScrollBehavior) {
  const box = element.getBoundingClientRect();
  const view = canvas.getBoundingClientRect();
  const blockCentre = box.top - view.top + canvas.scrollTop + box.height / 2;
  canvas.scrollTo({ top: Math.max(0, blockCentre - canvas.clientHeight / 2), behavior });
}

const MAX_CORRECTIONS = 5;
/**
 * Frames in which neither the scroll nor the block moved, after which the
 * view counts as settled. Stand-ins that came near the view are drawn a frame
 * or two after the scroll stops, so a settled view has outlasted them.
 */
const STILL_FRAMES = 5;
const MAX_FOLLOW_FRAMES = 600;
/** What the user does to scroll on their own. */
const USER_SCROLL_EVENTS = ['wheel', 'pointerdown', 'touchstart', 'keydown'] as const;

/** The follow under way; a new scroll to a block, or the user scrolling, ends it. */
let following: AbortController | null = null;
let followedId: number | null = null;

/** The block a scroll is following into view, if any (the canvas keeps it drawn). */
export function followedBlockId(): number | null {
  return following ? followedId : null;
}

/**
 * Each time the view settles, centres the block again if drawing above it
 * pushed it out of view meanwhile. Once the user scrolls on their own the
 * block is let go, so the view is never pulled back from where they went.
 */
function follow(id: number, canvas: HTMLElement): void {
  const control = new AbortController();
  following = control;
  followedId = id;
  const stop = () => {
    control.abort();
    if (following === control) following = null;
  };
  for (const type of USER_SCROLL_EVENTS) {
    (type === 'keydown' ? window : canvas).addEventListener(type, stop, { capture: true, passive: true, signal: control.signal });
  }
  let corrections = MAX_CORRECTIONS;
  let last = '';
  let still = 0;
  let frames = 0;
  const step = () => {
    if (control.signal.aborted) return;
    const element = document.getElementById(`block-${id}`);
    if (!element || !canvas.isConnected || ++frames > MAX_FOLLOW_FRAMES) return stop();
    const where = `${canvas.scrollTop} ${element.getBoundingClientRect().top}`;
    if (where === last) still++;
    else {
      still = 0;
      last = where;
    }
    if (still >= STILL_FRAMES) {
      if (isVisible(element, canvas) || corrections === 0) return stop();
      centre(element, canvas, 'auto');
      corrections--;
      still = 0;
    }
    requestAnimationFrame(step);
  };
  requestAnimationFrame(step);
}
