// Calls that only test builds answer; release builds never make them.

import { callBackend } from './transport';
import type { Result } from './types';

/** What the page knows of its own start: its clock's origin (epoch ms) and named moments in ms since then. */
export interface StartupTimings {
  timeOrigin: number;
  marks: Record<string, number>;
}

/** Tells the shell that the first screen has been painted; the start-up benchmark ends the run there. */
export const reportFirstScreenPainted = (timings: StartupTimings) => callBackend<Result>('TestFirstScreenPainted', [timings]);
