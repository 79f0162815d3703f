// Long unbroken names in the real application: card names take up to two
// lines with the whole name as their tooltip, sidebar names are cut with a
// tooltip, breadcrumb parts shrink with an ellipsis beside the sort box, and
// nothing gives the main area a horizontal scrollbar.

import { afterEach, describe, expect, it } from 'vitest';
import { launchApp, type AppDirs, type RunningApp } from './harness';
import { headless } from './libraryFixture';
import { pageSettled } from './pageSignals';

let app: RunningApp | undefined;

afterEach(async () => {
  await app?.close();
  app = undefined;
});

const STEM = 'Gaussianintegralsoverthecomplexplaneandtheirgeneralisationstoseveralvariables';
const OUTER = `${STEM}Outer`;
const INNER = `${STEM}Inner`;
const NOTES = [`${STEM}PartOne`, `${STEM}PartTwo`];
const SUB = `${STEM}Sub`;

interface Measured {
  cards: { name: string; title: string | null; lines: number; cut: boolean }[];
  tree: { name: string; title: string | null; cut: boolean; ellipsis: boolean }[];
  crumbs: { name: string; title: string | null; cut: boolean; ellipsis: boolean; inside: boolean }[];
  crumbBesideSort: boolean;
  mainOverflow: number;
  pageOverflow: number;
}

/** Runs in the page. */
function measure(): Measured {
  const cut = (e: Element) => e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1;
  const cards = [...document.querySelectorAll<HTMLElement>('.card .card-name')].map((e) => ({
    name: e.textContent ?? '',
    title: e.getAttribute('title'),
    lines: Math.round(e.clientHeight / parseFloat(getComputedStyle(e).lineHeight)),
    cut: cut(e),
  }));
  const tree = [...document.querySelectorAll<HTMLElement>('.tree-item-name')].map((e) => ({
    name: e.textContent ?? '',
    title: e.getAttribute('title'),
    cut: cut(e),
    ellipsis: getComputedStyle(e).textOverflow === 'ellipsis',
  }));
  const breadcrumb = document.querySelector('.breadcrumb')!.getBoundingClientRect();
  const crumbs = [...document.querySelectorAll<HTMLElement>('.breadcrumb-item')].map((e) => {
    const rect = e.getBoundingClientRect();
    return {
      name: e.textContent ?? '',
      title: e.getAttribute('title'),
      cut: cut(e),
      ellipsis: getComputedStyle(e).textOverflow === 'ellipsis',
      inside: rect.left >= breadcrumb.left - 0.5 && rect.right <= breadcrumb.right + 0.5,
    };
  });
  const sort = document.querySelector('.sort-select')!.getBoundingClientRect();
  const main = document.querySelector('.dashboard-main')!;
  const page = document.scrollingElement!;
  return {
    cards,
    tree,
    crumbs,
    // On one line with the sort box, and left of it.
    crumbBesideSort: breadcrumb.right <= sort.left + 0.5 && breadcrumb.top < sort.bottom && sort.top < breadcrumb.bottom,
    mainOverflow: main.scrollWidth - main.clientWidth,
    pageOverflow: page.scrollWidth - page.clientWidth,
  };
}

describe('long names', () => {
  it('cuts card, sidebar and breadcrumb names with their whole text at hand, and never widens the page', async () => {
    let inner = '';
    app = await launchApp({
      prepare: (dirs: AppDirs) => {
        const outer = headless<{ folderId: string }>(dirs, 'CreateFolder', [OUTER, null]).folderId;
        inner = headless<{ folderId: string }>(dirs, 'CreateFolder', [INNER, outer]).folderId;
        headless(dirs, 'CreateFolder', [SUB, inner]);
        for (const name of NOTES) headless(dirs, 'CreateFile', [name, inner]);
      },
    });
    const b = app.browser;
    await b.$('.card').waitForExist();
    await b.execute((hash: string) => {
      window.location.hash = hash;
    }, `#/folder/${encodeURIComponent(inner)}`);
    // The folder's three cards and its breadcrumb, laid out in the final face.
    await b.waitUntil(async () =>
      b.execute(
        (names: string[]) => {
          const shown = [...document.querySelectorAll('.card .card-name')].map((e) => e.textContent);
          return document.querySelectorAll('.breadcrumb-item').length === 3 && names.every((n) => shown.includes(n));
        },
        [SUB, ...NOTES],
      ),
    );
    await b.executeAsync((done: () => void) => void document.fonts.ready.then(() => done()));
    await pageSettled(b);

    const m = (await b.execute(measure)) as Measured;
    expect(m.cards.map((c) => c.name).sort()).toEqual([SUB, ...NOTES].sort());
    for (const card of m.cards) expect(card, card.name).toEqual({ name: card.name, title: card.name, lines: 2, cut: true });

    const longTree = m.tree.filter((t) => t.name.startsWith(STEM));
    expect(longTree.map((t) => t.name)).toEqual(expect.arrayContaining([OUTER, INNER]));
    for (const item of longTree) expect(item, item.name).toEqual({ name: item.name, title: item.name, cut: true, ellipsis: true });

    expect(m.crumbs.map((c) => c.name)).toEqual(['My Notes', OUTER, INNER]);
    for (const crumb of m.crumbs) {
      const long = crumb.name !== 'My Notes';
      expect(crumb, crumb.name).toEqual({ name: crumb.name, title: crumb.name, cut: long, ellipsis: true, inside: true });
    }
    expect(m.crumbBesideSort).toBe(true);
    expect(m.mainOverflow).toBeLessThanOrEqual(0);
    expect(m.pageOverflow).toBeLessThanOrEqual(0);
  });
});
