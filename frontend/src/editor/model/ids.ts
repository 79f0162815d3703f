// Block ids: one counter for the whole run of the interface, started at the
// load time in milliseconds, so ids of blocks made in this run never repeat.
// Loaded notes are not consulted: their ids come from earlier runs, which
// started from earlier clocks.

let counter = Date.now();

export function nextBlockId(): number {
  counter += 1;
  return counter;
}
