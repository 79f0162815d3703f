// Card previews are typeset in slices: after a scroll jump a screen of cards
// comes into view at once, and typesetting them in one go would hold the page
// for half a second. Each slice is one task that runs one queued preview, or
// one step of a long one, and then gives the page back (input, painting)
// before the next. A slice runs right after a frame has been drawn: what it
// changes has the time until the next frame, and is drawn in that frame (in
// WebKitGTK, once the page has changed, timers and messages wait until the
// change is drawn, so a slice posted at any other moment waits for a frame
// before anything else can run).
// Most of what a preview costs is not typesetting it but laying out the
// markup it adds, so a slice lays its preview out itself, before it ends;
// left to the next frame, the layout of every preview since the last frame
// would be done together. Only one preview per task: in WebKitGTK a second
// preview laid out in the same task costs three or four times the first
// (20-30 ms against 5-9 ms), as the engine then lays out the grid around it.
// While the page is scrolling the queue waits: the cards flown past are gone
// before their previews could be seen, and each frame of a fast scroll has
// a screen of new cards to lay out and paint already.
// Cards drawn while the page scrolls do not even watch for coming into view
// until it stops (whenNotScrolling): in a held Page Down through ten thousand
// notes each card is drawn for a frame or two, and watching it, being told it
// came near and queueing its preview only to withdraw it left garbage for
// every card flown past (about 40 MB at 10,000 notes).
// While a web font that a preview needs is loading, the queue waits too: every
// preview laid out before the font arrives would be laid out again, all at
// once, when it does.

/** The longest the queue waits for fonts: a face that never settles must not stop the previews for good. */
export const FONT_WAIT_MS = 1000;

/** A piece of queued work. It may hand back the rest of itself, which runs in the next task, ahead of the work queued after it. */
export type PreviewWork = () => PreviewWork | void;

const queue = new Set<{ work: PreviewWork }>();
let scheduled = false;
/** A scroll event came in this frame or the one before: the page is scrolling. */
let scrolling = false;
/** A scroll event came since the last frame (see watchScrolling). */
let scrolledThisFrame = false;
/** What waits for the page to stop scrolling, in the order it came. */
const untilStill = new Set<{ run: () => void }>();

// A message posted to ourselves runs as the next task, without the clamping of nested timers.
const channel = typeof MessageChannel === 'undefined' ? null : new MessageChannel();
if (channel) channel.port1.onmessage = () => runSlice();

// Scroll events do not bubble, but every one of them passes the document on its way down.
if (typeof document !== 'undefined') {
  document.addEventListener('scroll', onScroll, { capture: true, passive: true });
}

const nextFrame = (then: () => void) =>
  typeof requestAnimationFrame === 'function' ? requestAnimationFrame(then) : setTimeout(then, 16);

function onScroll() {
  scrolledThisFrame = true;
  if (scrolling) return;
  scrolling = true;
  nextFrame(watchScrolling);
}

/** Looks once a frame whether a scroll event came since the last; once one has not, runs what waited for that. */
function watchScrolling() {
  if (scrolledThisFrame) {
    scrolledThisFrame = false;
    nextFrame(watchScrolling);
    return;
  }
  scrolling = false;
  const waiting = [...untilStill];
  untilStill.clear();
  for (const entry of waiting) entry.run();
}

/** Runs now when the page is not scrolling, else once a frame passes without a scroll; answers the function that withdraws it. */
export function whenNotScrolling(run: () => void): () => void {
  if (!scrolling) {
    run();
    return () => {};
  }
  const entry = { run };
  untilStill.add(entry);
  return () => untilStill.delete(entry);
}

const post = () => (channel ? channel.port2.postMessage(null) : setTimeout(runSlice, 0));

/** Runs the next slice as the first task after the next frame. */
function schedule() {
  if (scheduled) return;
  scheduled = true;
  nextFrame(post);
}

const fontsLoading = () => typeof document !== 'undefined' && document.fonts?.status === 'loading';

/** Schedules the next slice once the fonts being loaded have arrived. */
function afterFonts() {
  scheduled = true;
  const waited = new Promise((resolve) => setTimeout(resolve, FONT_WAIT_MS));
  void Promise.race([document.fonts.ready, waited]).then(() => {
    scheduled = false;
    schedule();
  });
}

/** Lays out what the job changed, so that its cost falls inside the slice; this is also when the engine starts loading the fonts it needs. */
function layOut() {
  if (typeof document !== 'undefined') document.documentElement.getBoundingClientRect();
}

function runSlice() {
  // Once a whole frame has passed without scrolling. The queue stays
  // scheduled while it waits, so work queued meanwhile (the cards a scroll
  // step just drew) waits with it rather than starting a slice of its own.
  if (scrolling) {
    whenNotScrolling(post);
    return;
  }
  scheduled = false;
  const [entry] = queue;
  if (!entry) return;
  const rest = entry.work();
  if (rest) entry.work = rest;
  else queue.delete(entry);
  layOut();
  if (queue.size === 0) return;
  if (fontsLoading()) afterFonts();
  else if (rest) continueAtOnce();
  else schedule();
}

/** Runs the rest of the same work in the next task: without a change to draw in between, nothing holds it back. */
function continueAtOnce() {
  scheduled = true;
  post();
}

/** Whether work is queued: a slice follows the next frame. */
export const hasPreviewWork = (): boolean => queue.size > 0;

/** Runs the work in a later slice, in the order queued; answers the function that withdraws it (and any rest it handed back). */
export function queuePreviewWork(work: PreviewWork): () => void {
  const entry = { work };
  queue.add(entry);
  schedule();
  return () => queue.delete(entry);
}
