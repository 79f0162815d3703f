// Work asked for many times within a frame (on every scroll event, every
// report of an observer) that needs doing once, in the next frame.

/** Answers a function that runs `run` in the next frame, once however often it is called before then. */
export function oncePerFrame(run: () => void): () => void {
  let queued = false;
  return () => {
    if (queued) return;
    queued = true;
    requestAnimationFrame(() => {
      queued = false;
      run();
    });
  };
}
