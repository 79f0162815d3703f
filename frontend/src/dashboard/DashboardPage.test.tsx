import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { LibraryFile, LibraryFolder } from '../bridge/types';
import { folder, note, type FakeLibrary } from '../library/fakeLibrary';
import { DashboardUnderTest, installDashboardBackend } from '../testing/dashboardUnderTest';
import { SORT_STORAGE_KEY } from './sortPreference';
import { RESTORE_SCROLL_KEY } from './restoreScroll';
import { byText, cleanup, click, keyDown, nextFrame, render, settle, typeInto, waitUntil } from '../testing/render';

let fake: FakeLibrary;

async function mount(folders: LibraryFolder[], files: LibraryFile[], path = '/') {
  fake = installDashboardBackend(folders, files);
  const rendered = await render(<DashboardUnderTest path={path} />);
  await settle();
  return rendered;
}

const $ = <T extends Element = HTMLElement>(selector: string) => document.querySelector<T>(selector);
const $$ = (selector: string) => [...document.querySelectorAll<HTMLElement>(selector)];
const cardNames = (kind: 'note' | 'folder') => $$(`.${kind}-card .card-name`).map((e) => e.textContent);
const noteCard = (id: string) => $(`.note-card[data-id="${id}"]`)!;
const folderCard = (id: string) => $(`.folder-card[data-id="${id}"]`)!;
const button = (text: string, root: ParentNode = document) => byText(root, text, 'button')[0];
const titled = (title: string) => $(`button[title="${title}"]`);
const dialog = () => $('[role="dialog"]');

/**
 * Waits until the dialog has closed, which is when it answers, and lets the
 * operations that follow its answer finish (the fake backend answers at once).
 */
async function afterDialog() {
  await waitUntil(() => dialog() === null, 'the dialog has closed');
  await settle();
}

async function chooseMenuItem(card: Element, item: string) {
  await click(card.querySelector('.card-menu-button'));
  await click(button(item, card));
}

async function answerPrompt(text: string | null) {
  if (text === null) return click(button('Cancel'));
  await typeInto(dialog()!.querySelector('input'), text);
  await click(button('OK'));
}

/** Dispatches a drag event carrying a plain-text payload, as a browser does. */
async function drag(target: Element, type: string, payload = '') {
  const store = new Map([['text/plain', payload]]);
  const event = new Event(type, { bubbles: true, cancelable: true });
  Object.defineProperty(event, 'dataTransfer', {
    value: {
      dropEffect: 'none',
      effectAllowed: 'all',
      getData: (format: string) => store.get(format) ?? '',
      setData: (format: string, value: string) => store.set(format, value),
    },
  });
  await act(async () => {
    target.dispatchEvent(event);
  });
  return event;
}

async function dropOn(target: Element, payload: string) {
  await drag(target, 'dragover', payload);
  await drag(target, 'drop', payload);
  await settle();
}

const library = {
  folders: [folder('f-alg', 'Algebra'), folder('f-grp', 'Groups', 'f-alg'), folder('f-ana', 'Analysis')],
  files: [
    note('n-top', 'Top note', null, { preview: '<p>Area $\\pi r^2$ here</p>', addedAt: '2025-01-02T10:00:00+01:00' }),
    note('n-empty', 'Blank', null, { addedAt: '2025-01-03T10:00:00+01:00' }),
    note('n-lost', 'Lost note', null, { missing: true, addedAt: '2025-01-01T10:00:00+01:00' }),
    note('n-in', 'Inside', 'f-alg', { lastOpenedAt: new Date(Date.now() - 90_000).toISOString() }),
  ],
};

beforeEach(() => localStorage.clear());
afterEach(cleanup);

describe('dashboard page', () => {
  it('shows only the pulsing logo while the library loads', async () => {
    fake = installDashboardBackend();
    let answer!: (value: unknown) => void;
    fake.bridge.handlers.GetLibrary = () => new Promise((resolve) => (answer = resolve));
    await render(<DashboardUnderTest />);
    expect($('.dashboard-loading .app-logo.pulsing')).not.toBeNull();
    expect($('.card-grid')).toBeNull();
    await act(async () => answer({ success: true, folders: [], files: [] }));
    expect($('.dashboard-loading')).toBeNull();
    expect($('.empty-library h2')?.textContent).toBe('No notes yet');
    expect([...$$('.empty-library button')].map((b) => b.textContent)).toEqual(['Create a note', 'Import a file']);
  });

  it('shows the top level: folders first, then notes, with their details', async () => {
    await mount(library.folders, library.files);
    expect(cardNames('folder')).toEqual(['Algebra', 'Analysis']);
    expect([...$$('.folder-card-count')].map((e) => e.textContent)).toEqual(['1 note, 1 folder', 'Empty']);
    expect(cardNames('note')).toEqual(['Blank', 'Lost note', 'Top note']);
    expect(noteCard('n-empty').querySelector('.note-card-empty')?.textContent).toBe('Empty note');
    expect(noteCard('n-empty').querySelector('.note-card-time')?.textContent).toBe('Not opened yet');
    const lost = noteCard('n-lost');
    expect(lost.classList.contains('missing')).toBe(true);
    expect(lost.querySelector('.note-card-missing')?.textContent).toBe('⚠ File missing');
    expect(lost.getAttribute('draggable')).toBe('false');
    expect(noteCard('n-top').getAttribute('draggable')).toBe('true');
    // the preview's formula is typeset inline
    const preview = noteCard('n-top').querySelector('.note-card-preview')!;
    await waitUntil(() => preview.hasChildNodes(), 'the preview was typeset');
    expect(preview.querySelector('.katex')).not.toBeNull();
    expect(preview.querySelector('.katex-display')).toBeNull();
    expect(preview.textContent).toContain('Area');
    expect($('.card-grid-empty')).toBeNull();
  });

  it('inside a folder shows its cards, the folder name and the breadcrumb chain', async () => {
    await mount(library.folders, library.files, '/folder/f-alg');
    expect(cardNames('folder')).toEqual(['Groups']);
    expect(cardNames('note')).toEqual(['Inside']);
    expect(noteCard('n-in').querySelector('.note-card-folder')?.textContent).toBe('Algebra');
    expect(noteCard('n-in').querySelector('.note-card-time')?.textContent).toBe('1 minute ago');
    expect($('.breadcrumb')?.textContent).toBe('My Notes/Algebra');
    expect($('.tree-item.active')?.textContent).toBe('Algebra');
  });

  it('a folder id not in the library shows an empty grid and only "My Notes" in the breadcrumb', async () => {
    await mount(library.folders, library.files, '/folder/nowhere');
    expect($$('.card')).toHaveLength(0);
    expect($('.empty-library h2')?.textContent).toBe('No notes yet');
    expect($('.breadcrumb')?.textContent).toBe('My Notes');
  });

  it('the sidebar nests folders and marks "My Notes" at the top level', async () => {
    await mount([...library.folders, folder('f-orphan', 'Orphan', 'gone')], library.files);
    expect($('.folder-tree-heading')?.textContent).toBe('FOLDERS');
    expect($$('.folder-tree > .tree-list > li > .tree-item').map((e) => e.textContent)).toEqual(['Algebra', 'Analysis']);
    expect($$('.folder-tree .tree-list .tree-list .tree-item').map((e) => e.textContent)).toEqual(['Groups']);
    expect($('.tree-item.active')?.textContent).toBe('My Notes');
  });

  it('search finds folders and notes everywhere but no missing note, and says when nothing matched', async () => {
    await mount(library.folders, library.files);
    const input = $<HTMLInputElement>('.search-input')!;
    expect(input.placeholder).toBe('Search notes or folders...');
    expect($('.search-clear')).toBeNull();
    await typeInto(input, 'IN');
    expect(cardNames('folder')).toEqual([]);
    expect(cardNames('note')).toEqual(['Inside']);
    await typeInto(input, 'lost');
    expect(cardNames('note')).toEqual([]);
    expect($('.card-grid-empty')?.textContent).toBe('No results for "lost"');
    await typeInto(input, 'a');
    expect(cardNames('folder')).toEqual(['Algebra', 'Analysis']);
    await click($('.search-clear'));
    expect(input.value).toBe('');
    expect(cardNames('note')).toEqual(['Blank', 'Lost note', 'Top note']);
  });

  it('sorting is kept in local storage and read back on the next visit', async () => {
    const first = await mount(library.folders, library.files);
    const select = $<HTMLSelectElement>('select[title="Sort by"]')!;
    expect([...select.options].map((o) => [o.value, o.text])).toEqual([
      ['name', 'Name'],
      ['addedAt', 'Date added'],
      ['lastOpenedAt', 'Recently opened'],
    ]);
    await act(async () => {
      select.value = 'addedAt';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(cardNames('note')).toEqual(['Blank', 'Top note', 'Lost note']);
    expect(cardNames('folder')).toEqual(['Algebra', 'Analysis']);
    expect(localStorage.getItem(SORT_STORAGE_KEY)).toBe('"addedAt"');
    await first.unmount();
    await mount(library.folders, library.files);
    expect($<HTMLSelectElement>('select[title="Sort by"]')!.value).toBe('addedAt');
  });

  it.each([['"bogus"'], ['not json']])('an unrecognised stored sort key %s reads as "name"', async (stored) => {
    localStorage.setItem(SORT_STORAGE_KEY, stored);
    await mount(library.folders, library.files);
    expect($<HTMLSelectElement>('select[title="Sort by"]')!.value).toBe('name');
  });

  it('opens folders by card, by tree and by breadcrumb, and notes by card', async () => {
    await mount(library.folders, library.files);
    await click(folderCard('f-alg'));
    expect($('.breadcrumb')?.textContent).toBe('My Notes/Algebra');
    await click(byText($('.folder-tree')!, 'Groups', 'button')[0]);
    expect($('.breadcrumb')?.textContent).toBe('My Notes/Algebra/Groups');
    await click(byText($('.breadcrumb')!, 'My Notes', 'button')[0]);
    expect(cardNames('folder')).toEqual(['Algebra', 'Analysis']);
    await click(noteCard('n-lost'));
    expect($('.editor-stub')).toBeNull();
    await click(noteCard('n-top'));
    expect($('.editor-stub')?.textContent).toBe('editor n-top');
  });

  it('"New note" asks for a name and creates it in the current folder; an empty name creates nothing', async () => {
    await mount(library.folders, library.files, '/folder/f-alg');
    await click(titled('New note'));
    expect(dialog()?.querySelector('h2')?.textContent).toBe('New File');
    expect(dialog()?.querySelector('input')?.value).toBe('Untitled');
    await answerPrompt('');
    await afterDialog();
    expect(fake.bridge.callsOf('CreateFile')).toEqual([]);
    await click(titled('New note'));
    await click(button('OK'));
    await afterDialog();
    expect(fake.bridge.callsOf('CreateFile')).toEqual([['Untitled', 'f-alg']]);
    expect(cardNames('note')).toEqual(['Inside', 'Untitled']);
    expect($('.breadcrumb')?.textContent).toBe('My Notes/Algebra');
  });

  it('"New folder" asks for a name and creates it in the current folder', async () => {
    await mount(library.folders, library.files);
    await click(titled('New folder'));
    expect(dialog()?.querySelector('h2')?.textContent).toBe('New Folder');
    expect(dialog()?.querySelector('input')?.value).toBe('New Folder');
    await answerPrompt('Topology');
    await afterDialog();
    expect(fake.bridge.callsOf('CreateFolder')).toEqual([['Topology', null]]);
    expect(cardNames('folder')).toEqual(['Algebra', 'Analysis', 'Topology']);
  });

  it('"Import file" imports into the current folder without a dialog of its own', async () => {
    await mount(library.folders, library.files, '/folder/f-ana');
    await click(titled('Import file'));
    await settle();
    expect(dialog()).toBeNull();
    expect(fake.bridge.callsOf('ImportFile')).toEqual([['f-ana']]);
    expect(cardNames('note')).toEqual(['Imported']);
  });

  it.each([
    ['the unchanged name', 'Top note', []],
    ['an empty text', '', []],
    ['a new name', 'Circles', [['n-top', 'Circles']]],
  ])('renaming a note to %s', async (_name, text, calls) => {
    await mount(library.folders, library.files);
    await chooseMenuItem(noteCard('n-top'), 'Rename');
    expect(dialog()?.querySelector('h2')?.textContent).toBe('Rename File');
    expect(dialog()?.querySelector('input')?.value).toBe('Top note');
    await answerPrompt(text);
    await afterDialog();
    expect(fake.bridge.callsOf('RenameFile')).toEqual(calls);
  });

  it.each([
    ['the unchanged name', 'Algebra', []],
    ['a new name', 'Algebra I', [['f-alg', 'Algebra I']]],
  ])('renaming a folder to %s', async (_name, text, calls) => {
    await mount(library.folders, library.files);
    await chooseMenuItem(folderCard('f-alg'), 'Rename');
    expect(dialog()?.querySelector('h2')?.textContent).toBe('Rename Folder');
    await answerPrompt(text);
    await afterDialog();
    expect(fake.bridge.callsOf('RenameFolder')).toEqual(calls);
  });

  it('"Duplicate" copies the note into its own folder without asking', async () => {
    await mount(library.folders, library.files);
    await chooseMenuItem(noteCard('n-top'), 'Duplicate');
    await settle();
    expect(dialog()).toBeNull();
    expect(fake.bridge.callsOf('CopyFile')).toEqual([['n-top', null]]);
    expect(cardNames('note')).toContain('Top note (copy)');
  });

  it('deleting a note asks first; cancelling deletes nothing', async () => {
    await mount(library.folders, library.files);
    await chooseMenuItem(noteCard('n-top'), 'Delete');
    expect(dialog()?.querySelector('h2')?.textContent).toBe('Delete File');
    expect(dialog()?.querySelector('.dialog-message')?.textContent).toBe('Delete "Top note"?');
    expect(button('Delete', dialog()!).className).toContain('danger');
    await click(button('Cancel'));
    await afterDialog();
    expect(fake.bridge.callsOf('DeleteFile')).toEqual([]);
    await chooseMenuItem(noteCard('n-top'), 'Delete');
    await click(button('Delete', dialog()!));
    await afterDialog();
    expect(fake.bridge.callsOf('DeleteFile')).toEqual([['n-top']]);
    expect(cardNames('note')).toEqual(['Blank', 'Lost note']);
    // The last card gone: the one before it has the focus, not the page.
    expect(document.activeElement).toBe(noteCard('n-lost'));
    await chooseMenuItem(noteCard('n-empty'), 'Delete');
    await click(button('Delete', dialog()!));
    await afterDialog();
    expect(cardNames('note')).toEqual(['Lost note']);
    // The card that took the deleted one's place.
    expect(document.activeElement).toBe(noteCard('n-lost'));
  });

  it('a missing note offers only "Remove from library", which deletes its entry after confirmation', async () => {
    await mount(library.folders, library.files);
    await click(noteCard('n-lost').querySelector('.card-menu-button'));
    expect($$('.card-menu-item').map((e) => e.textContent)).toEqual(['Remove from library']);
    await click(button('Remove from library'));
    expect(dialog()?.querySelector('.dialog-message')?.textContent).toBe('Delete "Lost note"?');
    await click(button('Delete', dialog()!));
    await afterDialog();
    expect(fake.bridge.callsOf('DeleteFile')).toEqual([['n-lost']]);
  });

  it('deleting a folder names it unquoted and warns about its files', async () => {
    await mount(library.folders, library.files);
    await click(folderCard('f-alg').querySelector('.card-menu-button'));
    expect($$('.card-menu-item').map((e) => [e.textContent, e.classList.contains('danger')])).toEqual([
      ['Rename', false],
      ['Delete', true],
    ]);
    await click(button('Delete'));
    expect(dialog()?.querySelector('h2')?.textContent).toBe('Delete Folder');
    expect(dialog()?.querySelector('.dialog-message')?.textContent).toBe('Delete Algebra? Files inside will also be deleted.');
    await click(button('Delete', dialog()!));
    await afterDialog();
    expect(fake.bridge.callsOf('DeleteFolder')).toEqual([['f-alg']]);
    expect(cardNames('folder')).toEqual(['Analysis']);
  });

  it('a card menu toggles, and closes on a press outside its card', async () => {
    await mount(library.folders, library.files);
    const card = noteCard('n-top');
    await click(card.querySelector('.card-menu-button'));
    expect($$('.card-menu-item').map((e) => e.textContent)).toEqual(['Rename', 'Duplicate', 'Delete']);
    await act(async () => {
      card.dispatchEvent(new Event('pointerdown', { bubbles: true }));
    });
    expect(card.querySelector('.card-menu')).not.toBeNull();
    await act(async () => {
      document.body.dispatchEvent(new Event('pointerdown', { bubbles: true }));
    });
    expect(card.querySelector('.card-menu')).toBeNull();
    await click(card.querySelector('.card-menu-button'));
    await click(card.querySelector('.card-menu-button'));
    expect(card.querySelector('.card-menu')).toBeNull();
    expect($('.editor-stub')).toBeNull();
  });

  describe('moves by drag and drop', () => {
    it('a dragged note card carries "file:" and its id', async () => {
      await mount(library.folders, library.files);
      const event = await drag(noteCard('n-top'), 'dragstart');
      const transfer = (event as unknown as { dataTransfer: DataTransfer }).dataTransfer;
      expect(transfer.getData('text/plain')).toBe('file:n-top');
      expect(transfer.effectAllowed).toBe('move');
      const folderEvent = await drag(folderCard('f-ana'), 'dragstart');
      expect((folderEvent as unknown as { dataTransfer: DataTransfer }).dataTransfer.getData('text/plain')).toBe('folder:f-ana');
    });

    it.each([
      ['a folder card', '/', 'n-top', () => folderCard('f-ana'), 'f-ana'],
      ['a sidebar folder', '/', 'n-top', () => byText($('.folder-tree')!, 'Analysis', 'button')[0], 'f-ana'],
      ['the sidebar "My Notes"', '/folder/f-alg', 'n-in', () => byText($('.folder-tree')!, 'My Notes', 'button')[0], null],
    ])('dropping a note on %s moves it there', async (_name, path, id, target, folderId) => {
      await mount(library.folders, library.files, path);
      await dropOn(target(), `file:${id}`);
      expect(fake.bridge.callsOf('RelocateFile')).toEqual([[id, folderId]]);
      expect(noteCard(id)).toBeNull();
    });

    it('dropping a note on a breadcrumb folder moves it there', async () => {
      await mount(library.folders, library.files, '/folder/f-grp');
      await click(titled('New note'));
      await click(button('OK'));
      await afterDialog();
      const created = fake.files.at(-1)!.id;
      await dropOn(byText($('.breadcrumb')!, 'Algebra', 'button')[0], `file:${created}`);
      expect(fake.bridge.callsOf('RelocateFile')).toEqual([[created, 'f-alg']]);
      await dropOn(byText($('.breadcrumb')!, 'My Notes', 'button')[0], 'folder:f-grp');
      expect(fake.bridge.callsOf('RelocateFolder')).toEqual([['f-grp', null]]);
    });

    it('highlights a target only while something is over it', async () => {
      await mount(library.folders, library.files);
      const target = folderCard('f-ana');
      await drag(target, 'dragover', 'file:n-top');
      expect(target.classList.contains('drop-target')).toBe(true);
      expect($$('.drop-target')).toHaveLength(1);
      await drag(target, 'dragleave');
      expect(target.classList.contains('drop-target')).toBe(false);
      await drag(target, 'dragover', 'file:n-top');
      await drag(target, 'drop', 'file:n-top');
      expect($$('.drop-target')).toHaveLength(0);
    });

    it('dropping a folder on itself shows the refusal as an error toast and changes nothing', async () => {
      await mount(library.folders, library.files);
      await dropOn(folderCard('f-alg'), 'folder:f-alg');
      expect(fake.bridge.callsOf('RelocateFolder')).toEqual([['f-alg', 'f-alg']]);
      expect($$('.toast').map((t) => [t.textContent, t.className])).toEqual([
        ['Cannot move a folder into itself', 'toast toast-error'],
      ]);
      expect(fake.folders.find((f) => f.id === 'f-alg')?.parentId).toBeNull();
    });

    it('a refusal without a message shows "Move failed"; an empty payload is ignored', async () => {
      await mount(library.folders, library.files);
      fake.bridge.handlers.RelocateFile = () => ({ success: false });
      await dropOn(folderCard('f-ana'), '');
      expect(fake.bridge.calls.filter((c) => c.name.startsWith('Relocate'))).toEqual([]);
      await dropOn(folderCard('f-ana'), 'file:n-top');
      expect($$('.toast').map((t) => t.textContent)).toEqual(['Move failed']);
    });
  });

  it('the Escape key in a dialog opened by a flow cancels it', async () => {
    await mount(library.folders, library.files);
    await click(titled('New folder'));
    await keyDown(document, 'Escape');
    await afterDialog();
    expect(dialog()).toBeNull();
    expect(fake.bridge.callsOf('CreateFolder')).toEqual([]);
  });
});

describe('restoring the scroll position', () => {
  afterEach(() => sessionStorage.clear());

  it('takes the entry once and restores the window and main area on the next frame', async () => {
    const scrollTo = vi.spyOn(window, 'scrollTo').mockImplementation(() => {});
    sessionStorage.setItem(RESTORE_SCROLL_KEY, JSON.stringify({ windowY: 40, dashboardTop: 300 }));
    await mount(library.folders, library.files);
    expect(sessionStorage.getItem(RESTORE_SCROLL_KEY)).toBeNull();
    await nextFrame();
    expect(scrollTo).toHaveBeenCalledWith(0, 40);
    expect($('.dashboard-main')!.scrollTop).toBe(300);
    scrollTo.mockRestore();
  });

  it('removes and ignores an unreadable entry', async () => {
    const scrollTo = vi.spyOn(window, 'scrollTo').mockImplementation(() => {});
    sessionStorage.setItem(RESTORE_SCROLL_KEY, '{broken');
    await mount(library.folders, library.files);
    await nextFrame(); // a restore would have run on the frame after mounting
    expect(sessionStorage.getItem(RESTORE_SCROLL_KEY)).toBeNull();
    expect(scrollTo).not.toHaveBeenCalled();
    scrollTo.mockRestore();
  });
});
