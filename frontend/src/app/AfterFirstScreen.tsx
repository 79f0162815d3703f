import { useEffect, useRef, useState } from 'react';
import { reportFirstScreenPainted, type StartupTimings } from '../bridge/testHooks';
import { useLibrary } from '../library/LibraryProvider';
import { preloadEditorPage } from './routes';

/** The page's own start-up timings up to now, for the start-up benchmark. */
function startupTimings(): StartupTimings {
  const marks: Record<string, number> = {};
  const [navigation] = performance.getEntriesByType('navigation') as PerformanceNavigationTiming[];
  if (navigation) {
    marks['entry page received'] = navigation.responseEnd;
    marks['document parsed'] = navigation.domInteractive;
    marks['DOMContentLoaded done'] = navigation.domContentLoadedEventEnd;
  }
  for (const entry of performance.getEntriesByType('resource') as PerformanceResourceTiming[]) marks[`loaded ${entry.name.replace(/^.*\//, '')}`] = entry.responseEnd;
  for (const entry of [...performance.getEntriesByType('paint'), ...performance.getEntriesByType('mark')]) marks[entry.name] = entry.startTime;
  return { timeOrigin: performance.timeOrigin, marks };
}

/** Runs `action` once, in the task after the frame that first shows the loaded library (the dashboard's first screen). */
function useFirstScreenPainted(action: () => void): void {
  const { loading } = useLibrary();
  const done = useRef(false);
  const latest = useRef(action);
  latest.current = action;
  useEffect(() => {
    if (loading || done.current) return;
    done.current = true;
    performance.mark('first screen committed');
    requestAnimationFrame(() => setTimeout(() => latest.current(), 0));
  }, [loading]);
}

// Where the engine has idle callbacks the editor's code waits for one;
// elsewhere for a moment in which the previews on the first screen get typeset.
const whenIdle = (task: () => void) =>
  typeof window.requestIdleCallback === 'function' ? window.requestIdleCallback(() => task()) : window.setTimeout(task, 1000);

/**
 * What follows the first screen: the editor page's code is fetched ahead
 * while the app is idle, and test builds tell the shell that the first
 * screen has been painted, with the page's timings (the start-up benchmark
 * ends the run there). Renders nothing.
 */
export function AfterFirstScreen() {
  useState(() => performance.mark('first render'));
  useFirstScreenPainted(() => {
    performance.mark('first screen painted');
    if (__MATHLOOM_TEST_PAGES__) void reportFirstScreenPainted(startupTimings());
    whenIdle(preloadEditorPage);
  });
  return null;
}
