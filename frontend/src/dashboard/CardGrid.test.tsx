import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { CARDS_PER_PAGE, CardGrid } from './CardGrid';
import { folder, note } from '../library/fakeLibrary';
import type { DashboardActions } from './useDashboardActions';
import type { DropControl } from './dropTarget';
import { cleanup, render } from '../testing/render';

type Notify = (entries: { target: Element; isIntersecting: boolean }[]) => void;
const observers: { notify: Notify; targets: Element[]; disconnected: boolean }[] = [];

afterEach(async () => {
  await cleanup();
  vi.unstubAllGlobals();
  observers.length = 0;
});

function stubObserver() {
  vi.stubGlobal(
    'IntersectionObserver',
    class {
      entry;
      constructor(notify: Notify) {
        this.entry = { notify, targets: [] as Element[], disconnected: false };
        observers.push(this.entry);
      }
      observe(element: Element) {
        this.entry.targets.push(element);
      }
      unobserve() {}
      disconnect() {
        this.entry.disconnected = true;
      }
    },
  );
}

const actions = {} as DashboardActions;
const drops = {} as DropControl;
const folders = [folder('a', 'A'), folder('b', 'B')];
const files = Array.from({ length: 2 * CARDS_PER_PAGE + 10 }, (_, i) => note(`n${i}`, `Note ${i}`));
const grid = <CardGrid cards={{ folders, files }} allFolders={folders} search="" dragOver={null} actions={actions} drops={drops} />;
const cards = () => document.querySelectorAll('.card').length;

async function nearTheEnd() {
  const marker = document.querySelector('.card-grid-more')!;
  const observer = observers.find((o) => o.targets.includes(marker) && !o.disconnected)!;
  await act(async () => observer.notify([{ target: marker, isIntersecting: true }]));
}

describe('CardGrid paging', () => {
  it('draws a page of cards, folders first, and adds a page each time the end comes near', async () => {
    stubObserver();
    await render(grid);
    expect(cards()).toBe(CARDS_PER_PAGE);
    expect(document.querySelectorAll('.folder-card')).toHaveLength(2);
    await nearTheEnd();
    expect(cards()).toBe(2 * CARDS_PER_PAGE);
    await nearTheEnd();
    expect(cards()).toBe(folders.length + files.length);
    expect(document.querySelector('.card-grid-more')).toBeNull();
  });

  it('without an observer draws every card at once', async () => {
    vi.stubGlobal('IntersectionObserver', undefined);
    await render(grid);
    expect(cards()).toBe(folders.length + files.length);
    expect(document.querySelector('.card-grid-more')).toBeNull();
  });
});
