// Card previews are typeset in short slices: after a scroll jump hundreds of
// cards come into view at once, and typesetting them in one go would hold the
// page for half a second. Each slice runs queued previews for a few
// milliseconds, then gives the page back (input, painting) before the next.

/** How long one slice may run; well under a frame, so input is answered between slices. */
export const SLICE_MS = 8;

const queue = new Set<() => void>();
let scheduled = false;

// A message posted to ourselves runs as the next task, without the clamping of nested timers.
const channel = typeof MessageChannel === 'undefined' ? null : new MessageChannel();
if (channel) channel.port1.onmessage = () => runSlice();

function schedule() {
  if (scheduled) return;
  scheduled = true;
  if (channel) channel.port2.postMessage(null);
  else setTimeout(runSlice, 0);
}

function runSlice() {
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
