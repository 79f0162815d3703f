// In a large library the list is what the first screen waits for longest:
// the backend reads the whole index and the answer runs to megabytes. The
// entry script asks for it before the rest of the interface is fetched and
// evaluated, so the answer is on its way meanwhile, and the library state
// takes that answer for its first load instead of asking again.

import { GetLibrary } from './operations';
import type { LibraryResult } from './types';

let early: Promise<LibraryResult> | null = null;

/** Asks for the library now; the next `libraryAtStart()` answers with it. */
export function askForLibraryEarly(): void {
  early = GetLibrary();
}

/** The answer asked for early, handed out once; without one, a call made now. */
export function libraryAtStart(): Promise<LibraryResult> {
  const answer = early ?? GetLibrary();
  early = null;
  return answer;
}
