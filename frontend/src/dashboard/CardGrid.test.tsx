import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { CardGrid, UNMEASURED_CARDS } from './CardGrid';
import { folder, note } from '../library/fakeLibrary';
import type { DashboardActions } from './useDashboardActions';
import type { DropControl } from './dropTarget';
import { cleanup, render } from '../testing/render';
import { queuePreviewWork } from './previewQueue';
import { SCROLL_AREA_CLASS } from './scrollRoot';

afterEach(async () => {
  await cleanup();
  vi.restoreAllMocks();
});

const actions = {} as DashboardActions;
const drops = {} as DropControl;
const folders = [folder('a', 'A'), folder('b', 'B')];
const files = Array.from({ length: 2000 }, (_, i) => note(`n${i}`, `Note ${i}`));
const grid = (
  <main className={SCROLL_AREA_CLASS}>
    <CardGrid cards={{ folders, files }} allFolders={folders} counts={new Map()} search="" dragOver={null} actions={actions} drops={drops} />
  </main>
);
const ids = () => [...document.querySelectorAll<HTMLElement>('.card')].map((card) => card.dataset.id);
const gridElement = () => document.querySelector<HTMLElement>('.card-grid')!;

/** Lays the page out as a browser would: 4 columns of 270 px cards with 16 px gaps, in an 800 px scroll area. */
function layOut() {
  let scrollTop = 0;
  const real = window.getComputedStyle;
  vi.spyOn(window, 'getComputedStyle').mockImplementation((element, pseudo) => {
    if (!(element as Element).classList.contains('card-grid')) return real(element, pseudo);
    return { gridTemplateColumns: '216px 216px 216px 216px', rowGap: '16px' } as CSSStyleDeclaration;
  });
  vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (this: Element) {
    const top = this.classList.contains('card-grid') ? -scrollTop : 0;
    return { top, height: this.classList.contains('card') ? 270 : 0 } as DOMRect;
  });
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(800);
  vi.spyOn(Element.prototype, 'scrollTop', 'get').mockImplementation(() => scrollTop);
  return async (to: number) => {
    scrollTop = to;
    await act(async () => document.querySelector(`.${SCROLL_AREA_CLASS}`)!.dispatchEvent(new Event('scroll')));
  };
}

/** Lets frames pass until the grid holds `count` cards, or a number of them that `count` accepts (or a second has passed). */
async function untilDrawn(count: number | ((drawn: number) => boolean)) {
  const done = typeof count === 'number' ? (drawn: number) => drawn === count : count;
  for (let wait = 0; wait < 100 && !done(ids().length); wait++) await act(() => new Promise((resolve) => setTimeout(resolve, 10)));
}

describe('CardGrid windowing', () => {
  it('draws only the rows near the view, folders first, with padding standing in for the rest', async () => {
    const scrollTo = layOut();
    await render(grid);
    // 3 rows in view and 2 below: 20 cards, of which the 2 folders come first
    expect(ids()).toEqual(['a', 'b', ...files.slice(0, 18).map((f) => f.id)]);
    const rows = Math.ceil(2002 / 4);
    expect(gridElement().style.paddingTop).toBe('0px');
    expect(gridElement().style.paddingBottom).toBe(`${(rows - 5) * 286}px`);

    await scrollTo(286 * 400);
    await untilDrawn(4 * 7);
    const drawn = ids();
    expect(drawn).toHaveLength(4 * 7);
    expect(drawn[0]).toBe(`n${398 * 4 - 2}`);
    expect(gridElement().style.paddingTop).toBe(`${398 * 286}px`);

    await scrollTo(rows * 286);
    expect(ids().at(-1)).toBe('n1999');
    expect(gridElement().style.paddingBottom).toBe('0px');
  });

  it('keeps the rows a jump leaves next to the new ones, out of view, and takes them out a row per frame', async () => {
    const scrollTo = layOut();
    await render(grid);
    const before = ids();
    await scrollTo(286 * 400);
    // The 5 old rows sit right above the 7 new ones, which start where they would alone.
    expect(ids()).toEqual([...before, ...files.slice(398 * 4 - 2, 405 * 4 - 2).map((f) => f.id)]);
    expect(gridElement().style.paddingTop).toBe(`${(398 - 5) * 286}px`);
    // Once some have gone, those left are the rows next to the new ones, still in place of padding.
    await untilDrawn((drawn) => drawn < 4 * 12);
    const left = (ids().length - 4 * 7) / 4;
    expect(left).toBeLessThan(5);
    if (left > 0) expect(ids()[0]).toBe(`n${4 * (5 - left) - 2}`);
    expect(gridElement().style.paddingTop).toBe(`${(398 - left) * 286}px`);
    await untilDrawn(4 * 7);
    expect(ids()[0]).toBe(`n${398 * 4 - 2}`);
    expect(gridElement().style.paddingTop).toBe(`${398 * 286}px`);
  });

  it('takes no leaving row out while previews wait to be laid out', async () => {
    const scrollTo = layOut();
    await render(grid);
    // Preview work that keeps the queue busy, a slice a frame, until let go.
    let busy = true;
    const work = () => {
      if (busy) queuePreviewWork(work);
    };
    queuePreviewWork(work);
    await scrollTo(286 * 400);
    await act(() => new Promise((resolve) => setTimeout(resolve, 300)));
    expect(ids()).toHaveLength(4 * 12);
    busy = false;
    await untilDrawn(4 * 7);
    expect(ids()).toHaveLength(4 * 7);
  });

  it('gives the focus to the grid when the focused card scrolls out of the drawn rows', async () => {
    const scrollTo = layOut();
    await render(grid);
    document.querySelector<HTMLElement>('.note-card[data-id="n3"]')!.focus();
    await scrollTo(286);
    expect(document.activeElement).toBe(document.querySelector('.note-card[data-id="n3"]'));
    await scrollTo(286 * 100);
    expect(document.activeElement).toBe(gridElement());
  });

  it('without layout draws the first cards only', async () => {
    await render(grid);
    expect(ids()).toHaveLength(UNMEASURED_CARDS);
  });
});
