// How fast the dashboard shows a large library and follows the search box.
// Runs in jsdom: it measures React rendering, filtering and preview
// typesetting of the cards in view, not the browser's layout or painting.

import { act } from 'react';
import { afterAll, beforeAll, it } from 'vitest';
import { reportTimes } from '../../bench/stats';
import type { LibraryFile, LibraryFolder } from '../bridge/types';
import { UNMEASURED_CARDS } from './CardGrid';
import { folder, note } from '../library/fakeLibrary';
import { DashboardUnderTest, installDashboardBackend } from '../testing/dashboardUnderTest';
import { cleanup, render, settle, typeInto } from '../testing/render';

const NOTES = 10_000;
const FOLDERS = 40;
/** Cards a window shows at once; the stand-in observer reports these as visible. */
const CARDS_IN_VIEW = 24;
const FRAME_MS = 16;

const topics = ['Algebra', 'Calculus', 'Geometry', 'Topology', 'Number theory', 'Probability', 'Analysis', 'Logic'];

function makeLibrary(): { folders: LibraryFolder[]; files: LibraryFile[] } {
  const folders = Array.from({ length: FOLDERS }, (_, i) => folder(`folder-${i}`, `${topics[i % topics.length]} ${i}`));
  const files = Array.from({ length: NOTES }, (_, i) => {
    const preview =
      i % 2 === 0
        ? `<h2>Lemma ${i}</h2><p>For all $x \\in \\mathbb{R}$ we have $$\\int_0^x t^2\\,dt = \\frac{x^3}{3}$$ and $e^{i\\pi} + 1 = 0$.</p><p>Hence $\\sum_{k=1}^{n} k = \\frac{n(n+1)}{2}$.</p>`
        : '';
    const day = String(1 + (i % 28)).padStart(2, '0');
    // Every note lies at the top level: the largest grid the page can be asked to show.
    return note(`note-${i}`, `${topics[i % topics.length]} ${i}`, null, {
      preview,
      addedAt: `2025-03-${day}T10:00:00+01:00`,
      lastOpenedAt: i % 3 === 0 ? '' : `2025-04-${day}T10:00:00+01:00`,
    });
  });
  return { folders, files };
}

/**
 * Stands in for the browser: the first cards observed are in view, the rest
 * are not. Like a real observer it reports after the next frame, once the
 * page has been drawn.
 */
class ViewportObserver {
  static seen = 0;
  constructor(private callback: IntersectionObserverCallback) {}
  observe(target: Element) {
    if (ViewportObserver.seen++ >= CARDS_IN_VIEW) return;
    setTimeout(
      () => this.callback([{ target, isIntersecting: true } as IntersectionObserverEntry], this as unknown as IntersectionObserver),
      FRAME_MS,
    );
  }
  unobserve() {}
  disconnect() {}
}

const original = globalThis.IntersectionObserver;
beforeAll(() => {
  globalThis.IntersectionObserver = ViewportObserver as unknown as typeof IntersectionObserver;
});
afterAll(() => {
  globalThis.IntersectionObserver = original;
});

async function showDashboard() {
  await render(<DashboardUnderTest />);
  await settle();
}

/** Without layout (jsdom) the grid draws the cards it draws before measuring itself. */
const firstPage = UNMEASURED_CARDS - FOLDERS;
const noteCards = () => document.querySelectorAll('.note-card').length;
const typesetPreviews = () => document.querySelectorAll('.note-card-preview:has(.katex)').length;

/** Lets the observer's reports arrive and the previews in view be drawn. */
async function previewsInView() {
  const wanted = Math.min(CARDS_IN_VIEW, firstPage) / 2; // every other note has a preview
  for (let i = 0; i < 1000 && typesetPreviews() < wanted; i++) {
    await act(() => new Promise((resolve) => setTimeout(resolve, 1)));
  }
  if (typesetPreviews() < wanted) throw new Error(`only ${typesetPreviews()} previews were typeset`);
}

it('dashboard with 10,000 notes', async () => {
  const { folders, files } = makeLibrary();
  const firstGrid: number[] = [];
  const withPreviews: number[] = [];
  for (let run = 0; run < 7; run++) {
    installDashboardBackend(folders, files);
    ViewportObserver.seen = 0;
    const start = performance.now();
    await showDashboard();
    firstGrid.push(performance.now() - start);
    if (noteCards() !== firstPage) throw new Error(`expected ${firstPage} note cards, saw ${noteCards()}`);
    await previewsInView();
    withPreviews.push(performance.now() - start);
    if (run < 6) await cleanup();
  }
  // The first runs warm up the engine; all runs are reported.
  reportTimes('dashboard first grid, 10000 notes at the top level', firstGrid);
  reportTimes('dashboard first grid with the previews in view typeset', withPreviews);

  const input = document.querySelector('.search-input');
  const query = 'calculus 12';
  const typing: number[] = [];
  const deleting: number[] = [];
  for (let round = 0; round < 3; round++) {
    for (let length = 1; length <= query.length; length++) {
      const start = performance.now();
      await typeInto(input, query.slice(0, length));
      typing.push(performance.now() - start);
    }
    if (noteCards() === 0) throw new Error('the search found nothing');
    for (let length = query.length - 1; length >= 0; length--) {
      const start = performance.now();
      await typeInto(input, query.slice(0, length));
      deleting.push(performance.now() - start);
    }
    if (noteCards() !== firstPage) throw new Error('clearing the search did not bring back the first page');
  }
  reportTimes('dashboard search keystroke, typing "calculus 12"', typing);
  reportTimes('dashboard search keystroke, deleting it again', deleting);
  reportTimes('dashboard search keystroke, all', [...typing, ...deleting]);
  await act(async () => {});
  await cleanup();
});
