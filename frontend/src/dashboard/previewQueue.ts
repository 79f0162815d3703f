// Card previews are typeset in short slices: after a scroll jump hundreds of
// cards come into view at once, and typesetting them in one go would hold the
// page for half a second. Each slice runs queued previews for a few
// milliseconds, then gives the page back (input, painting) before the next.
// While the page is scrolling the queue waits: the cards flown past are gone
// before their previews could be seen, and each frame of a fast scroll has
// a screen of new cards to lay out and paint already.

/** How long one slice may run; well under a frame, so input is answered between slices. */
export const SLICE_MS = 8;

const queue = new Set<() => void>();
let scheduled = false;
/** A scroll event came since the queue last looked. */
let scrolled = false;

// A message posted to ourselves runs as the next task, without the clamping of nested timers.
const channel = typeof MessageChannel === 'undefined' ? null : new MessageChannel();
if (channel) channel.port1.onmessage = () => runSlice();

// Scroll events do not bubble, but every one of them passes the document on its way down.
if (typeof document !== 'undefined') {
  document.addEventListener('scroll', () => (scrolled = true), { capture: true, passive: true });
}

const nextFrame = (then: () => void) =>
  typeof requestAnimationFrame === 'function' ? requestAnimationFrame(then) : setTimeout(then, 16);

function schedule() {
  if (scheduled) return;
  scheduled = true;
  if (channel) channel.port2.postMessage(null);
  else setTimeout(runSlice, 0);
}

/**
 * Runs once a whole frame has passed without scrolling: scroll events are
 * dispatched before a frame's callbacks. The queue stays scheduled while it
 * waits, so work queued meanwhile (the cards a scroll step just drew) waits
 * with it rather than starting a slice of its own.
 */
function afterScrolling() {
  scrolled = false;
  nextFrame(() => {
    if (scrolled) return afterScrolling();
    scheduled = false;
    schedule();
  });
}

function runSlice() {
  if (scrolled) {
    afterScrolling();
    return;
  }
  scheduled = false;
  const end = performance.now() + SLICE_MS;
  for (const job of queue) {
    queue.delete(job);
    job();
    if (performance.now() >= end) break;
  }
  if (queue.size > 0) schedule();
}

/** Runs the job in a later slice, in the order queued; answers the function that withdraws it. */
export function queuePreviewWork(job: () => void): () => void {
  queue.add(job);
  schedule();
  return () => queue.delete(job);
}
