// The library dashboard in the real application: dialogs, card menus,
// search, drag-and-drop moves, import and hostile previews, against the real
// backend and its library file.

import { copyFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { dragOnto } from './dragAndDrop';
import { launchApp, type AppDirs, type RunningApp } from './harness';
import { editLibrary, headless, type LibraryEntry } from './libraryFixture';
import { brokenImageReported, pageSettled } from './pageSignals';

let app: RunningApp | undefined;

afterEach(async () => {
  await app?.close();
  app = undefined;
});

async function start(prepare?: (dirs: AppDirs) => void): Promise<RunningApp> {
  app = await launchApp({ prepare });
  await app.browser.$('.dashboard').waitForExist();
  await recordCalls();
  return app;
}

/** Starts with a library of one note whose stored preview is `preview`, as a damaged or hostile index may hold it. */
const startWithOnePreview = (name: string, preview: string) =>
  start((dirs) => {
    headless(dirs, 'CreateFile', [name, null]);
    editLibrary(dirs, (lib) => {
      lib.files[0].preview = preview;
    });
  });

/** Records the name and arguments of every bridge call the page makes from now on, and the names of those answered. */
async function recordCalls() {
  await app!.browser.execute(() => {
    const w = window as unknown as {
      calls: [string, unknown[]][];
      answered: string[];
      mathloomBridge: { call(name: string, args: unknown[]): Promise<unknown> };
    };
    w.calls = [];
    w.answered = [];
    const original = w.mathloomBridge.call.bind(w.mathloomBridge);
    w.mathloomBridge.call = (name, args) => {
      w.calls.push([name, args]);
      const answer = original(name, args);
      const note = () => void w.answered.push(name);
      answer.then(note, note);
      return answer;
    };
  });
}

/** How many calls of this operation have been answered. */
const answered = async (name: string) =>
  ((await app!.browser.execute(() => (window as unknown as { answered: string[] }).answered)) as string[]).filter((n) => n === name).length;

const callsOf = async (name: string) =>
  ((await app!.browser.execute(() => (window as unknown as { calls: [string, unknown[]][] }).calls)) as [string, unknown[]][])
    .filter(([called]) => called === name)
    .map(([, args]) => args);

const b = () => app!.browser;
/** An element by its visible text inside an element with the given class (the driver has no "css=text" selectors). */
const inside = (ancestorClass: string, tag: string, text: string) =>
  `//*[contains(concat(' ', @class, ' '), ' ${ancestorClass} ')]//${tag}[normalize-space()='${text}']`;
const cardNames = async (kind: 'note' | 'folder') =>
  b().execute((k) => [...document.querySelectorAll(`.${k}-card .card-name`)].map((e) => e.textContent), kind);
const waitForNames = async (kind: 'note' | 'folder', expected: string[]) =>
  b().waitUntil(async () => JSON.stringify(await cardNames(kind)) === JSON.stringify(expected), {
    timeoutMsg: `${kind} cards never became ${JSON.stringify(expected)}; saw ${JSON.stringify(await cardNames(kind))}`,
  });

/** Waits for the element's shown text; dialogs and toasts fade in, and text is read only once visible. */
const shows = async (selector: string, text: string) =>
  b().waitUntil(async () => (await b().$(selector).getText()) === text, {
    timeoutMsg: `${selector} never showed ${JSON.stringify(text)}; saw ${JSON.stringify(await b().$(selector).getText())}`,
  });

/** Waits until no dialog is open, without taking a handle on one that is just going away. */
const dialogClosed = () =>
  b().waitUntil(() => b().execute(() => !document.querySelector('[role="dialog"]')), { timeoutMsg: 'the dialog never closed' });

async function answerPrompt(text: string | null) {
  const input = await b().$('[role="dialog"] input');
  await input.waitForDisplayed();
  if (text === null) {
    await b().keys('Escape');
  } else {
    await b().execute((el) => (el as HTMLInputElement).select(), input);
    if (text === '') await b().keys(['Backspace']);
    else for (const ch of text) await b().keys(ch);
    await b().keys('Enter');
  }
  await dialogClosed();
}

async function chooseMenuItem(cardSelector: string, item: string) {
  const card = await b().$(cardSelector);
  await card.$('.card-menu-button').click();
  await card.$(`.//button[normalize-space()='${item}']`).click();
}

const library = async () => (await app!.call<{ folders: { id: string; name: string; parentId: string | null }[]; files: LibraryEntry[] }>('GetLibrary'));

describe('library dashboard', () => {
  it('creates, renames, duplicates and deletes through the dialogs and card menus', async () => {
    await start();
    await b().$('button[title="New note"]').click();
    await shows('[role="dialog"] h2', 'New File');
    await answerPrompt('Linear maps');
    await waitForNames('note', ['Linear maps']);

    await b().$('button[title="New folder"]').click();
    await shows('[role="dialog"] h2', 'New Folder');
    await answerPrompt('Algebra');
    await waitForNames('folder', ['Algebra']);

    const note = '.note-card';
    await chooseMenuItem(note, 'Rename');
    await answerPrompt('Linear maps');
    await chooseMenuItem(note, 'Rename');
    await answerPrompt('');
    await chooseMenuItem(note, 'Rename');
    await answerPrompt(null);
    expect(await callsOf('RenameFile')).toEqual([]);
    await chooseMenuItem(note, 'Rename');
    await answerPrompt('Vector spaces');
    await waitForNames('note', ['Vector spaces']);

    await chooseMenuItem(note, 'Duplicate');
    await waitForNames('note', ['Vector spaces', 'Vector spaces (copy)']);

    await chooseMenuItem('.note-card:last-child', 'Delete');
    await shows('[role="dialog"] .dialog-message', 'Delete "Vector spaces (copy)"?');
    await b().$(inside('dialog', 'button', 'Cancel')).click();
    await dialogClosed();
    expect(await cardNames('note')).toEqual(['Vector spaces', 'Vector spaces (copy)']);
    await chooseMenuItem('.note-card:last-child', 'Delete');
    await b().$(inside('dialog', 'button', 'Delete')).click();
    await waitForNames('note', ['Vector spaces']);
    expect((await library()).files.map((f) => f.name)).toEqual(['Vector spaces']);
  });

  it('opens folders by card and by tree, searches, and moves by drag and drop', async () => {
    await start((dirs) => {
      const algebra = headless<{ folderId: string }>(dirs, 'CreateFolder', ['Algebra', null]).folderId;
      headless(dirs, 'CreateFolder', ['Groups', algebra]);
      for (const name of ['Rings', 'Fields', 'Lost proof']) headless(dirs, 'CreateFile', [name, null]);
      editLibrary(dirs, (lib) => {
        lib.files.find((f) => f.name === 'Lost proof')!.path = join(dirs.appData, 'files', 'gone.mathloom');
      });
    });
    const folder = Object.fromEntries((await library()).folders.map((f) => [f.name, f.id]));
    const file = Object.fromEntries((await library()).files.map((f) => [f.name, f.id]));
    const folderOf = async (name: string) => (await library()).files.find((f) => f.id === file[name])!.folderId;
    // Read from the page: the driver's visible-text rule gives nothing for parts that may shrink with an ellipsis.
    const crumbs = async () => ((await b().execute(() => document.querySelector('.breadcrumb')!.textContent)) ?? '').replace(/\s/g, '');

    await b().$(inside('folder-card', 'div', 'Algebra')).click();
    await b().waitUntil(async () => (await crumbs()) === 'MyNotes/Algebra', {
      timeoutMsg: `the breadcrumb never showed the folder; it shows ${await crumbs()}`,
    });
    await waitForNames('folder', ['Groups']);
    await b().$(inside('breadcrumb', 'button', 'My Notes')).click();
    await waitForNames('note', ['Fields', 'Lost proof', 'Rings']);
    await b().$(inside('folder-tree', 'button', 'Groups')).click();
    await b().waitUntil(async () => (await crumbs()) === 'MyNotes/Algebra/Groups');
    expect(await b().execute(() => location.hash)).toBe(`#/folder/${folder.Groups}`);
    await b().$(inside('folder-tree', 'button', 'My Notes')).click();

    // a missing note is never a search result
    await waitForNames('note', ['Fields', 'Lost proof', 'Rings']);
    await shows('.note-card.missing .note-card-missing', '⚠ File missing');
    await b().$('.search-input').setValue('lost');
    await b().waitUntil(async () => (await b().$('.card-grid-empty').getText()) === 'No results for "lost"');
    expect(await cardNames('note')).toEqual([]);
    await b().$('.search-clear').click();
    await waitForNames('note', ['Fields', 'Lost proof', 'Rings']);

    // onto a folder card, onto a sidebar folder, onto a breadcrumb folder
    await dragOnto(b(), `.note-card[data-id="${file.Rings}"]`, `.folder-card[data-id="${folder.Algebra}"]`);
    await waitForNames('note', ['Fields', 'Lost proof']);
    expect(await folderOf('Rings')).toBe(folder.Algebra);
    await dragOnto(b(), `.note-card[data-id="${file.Fields}"]`, `.folder-tree [data-id="${folder.Groups}"]`);
    await waitForNames('note', ['Lost proof']);
    expect(await folderOf('Fields')).toBe(folder.Groups);
    await b().$(inside('folder-tree', 'button', 'Groups')).click();
    await waitForNames('note', ['Fields']);
    await dragOnto(b(), `.note-card[data-id="${file.Fields}"]`, `.breadcrumb [data-id="${folder.Algebra}"]`);
    await waitForNames('note', []);
    expect(await folderOf('Fields')).toBe(folder.Algebra);

    // a missing note cannot be dragged
    await b().$(inside('breadcrumb', 'button', 'My Notes')).click();
    await dragOnto(b(), `.note-card[data-id="${file['Lost proof']}"]`, `.folder-card[data-id="${folder.Algebra}"]`);
    await pageSettled(b());
    expect(await callsOf('RelocateFile')).not.toContainEqual([file['Lost proof'], folder.Algebra]);
    expect(await folderOf('Lost proof')).toBeNull();

    // a folder dropped on itself is refused with a toast
    await dragOnto(b(), `.folder-card[data-id="${folder.Algebra}"]`, `.folder-card[data-id="${folder.Algebra}"]`);
    await shows('.toast.toast-error', 'Cannot move a folder into itself');
    expect((await library()).folders.find((f) => f.id === folder.Algebra)!.parentId).toBeNull();
  });

  it('shows hostile previews as text only and still typesets their mathematics', async () => {
    await startWithOnePreview(
      'Hostile',
      '<p>Area $\\pi r^2$</p><img src=x onerror="window.__ran = 1"><script>window.__ran = 2</script>' +
        '<a href="javascript:window.__ran = 3">link</a><svg onload="window.__ran = 4"></svg>',
    );
    const card = await b().$('.note-card');
    await card.$('.note-card-preview .katex').waitForExist();
    await brokenImageReported(b());
    const report = await b().execute(() => {
      const preview = document.querySelector('.note-card-preview')!;
      document.querySelectorAll('.note-card-preview a').forEach((a) => (a as HTMLElement).click());
      return {
        ran: (window as unknown as { __ran?: number }).__ran ?? null,
        scripts: preview.querySelectorAll('script').length,
        handlers: [...preview.querySelectorAll('*')].flatMap((el) => [...el.attributes].map((a) => a.name)).filter((n) => n.startsWith('on')),
        hrefs: [...preview.querySelectorAll('a')].map((a) => a.getAttribute('href')),
      };
    });
    expect(report).toEqual({ ran: null, scripts: 0, handlers: [], hrefs: [null] });
  });

  it('draws a preview formula whose vertical lists are in the flow where KaTeX offsets them', async () => {
    await startWithOnePreview(
      'Layers',
      '<p>$\\frac{n(n+1)}{2} + x^{2}_{k} + \\sum_{i=1}^{n} i + \\sqrt{\\frac{a}{b}}$</p>' +
        '<p>$\\overbrace{a+b}^{n} \\xrightarrow{f} \\widehat{xyz} + \\cancel{y} + \\begin{pmatrix}a&b\\\\c&d\\end{pmatrix}$</p>' +
        '<p>$\\boxed{x} + \\vec{v} + \\overline{ab} + \\underbrace{c}_{m} + \\overleftarrow{AB} + \\sqrt[3]{x} + \\left(\\frac{1}{2}\\right)$</p>',
    );
    await b().$('.note-card-preview .katex').waitForExist();
    const drawn = await b().execute(() => {
      // Each measured from its base, a box that is not broken across lines.
      const glyphs = (root: HTMLElement) =>
        [...root.querySelectorAll('.mord, .mbin, .mop, .frac-line, svg')].map((element) => {
          const origin = element.closest('.katex-base')!.getBoundingClientRect();
          const box = element.getBoundingClientRect();
          return [box.left - origin.left, box.top - origin.top, box.width, box.height].map((v) => Math.round(v * 2) / 2);
        });
      return [...document.querySelectorAll<HTMLElement>('.note-card-preview .katex')].map((formula) => {
        // The same formula as KaTeX makes it, outside the preview's rules, at
        // the same size: the rows put in the flow are offset back, each by
        // the sum of the margins down to it.
        const preview = formula.closest<HTMLElement>('.note-card-preview')!;
        const host = document.createElement('div');
        host.style.cssText = `position:absolute;left:0;top:0;width:${preview.clientWidth}px;font-size:${getComputedStyle(preview).fontSize}`;
        document.body.append(host);
        const offset = formula.cloneNode(true) as HTMLElement;
        for (const list of offset.querySelectorAll('.vlist')) {
          let sum = 0;
          for (const row of list.children as HTMLCollectionOf<HTMLElement>) {
            if (row.style.position !== 'static') continue;
            sum += parseFloat(row.style.marginTop) || 0;
            row.style.cssText += `;margin-top:0;position:relative;top:${sum}em`;
          }
        }
        host.append(offset);
        // Lists that draw a line or a brace keep KaTeX's positions.
        const rows = [...formula.querySelectorAll('.vlist > *')].filter((row) => !row.parentElement!.querySelector('svg'));
        const result = {
          rows: rows.length,
          positioned: rows.filter((row) => getComputedStyle(row).position !== 'static').length,
          inFlow: glyphs(formula),
          offset: glyphs(offset),
        };
        host.remove();
        return result;
      });
    });
    expect(drawn).toHaveLength(3);
    for (const formula of drawn) {
      expect(formula.rows).toBeGreaterThan(10);
      expect(formula.positioned).toBe(0);
      expect(formula.inFlow.length).toBeGreaterThan(10);
      expect(formula.inFlow).toEqual(formula.offset);
    }
  });

  it('imports a file chosen in the native dialog into the current folder', async (context) => {
    let chosen = '';
    await start((dirs) => {
      headless(dirs, 'CreateFolder', ['Inbox', null]);
      const created = headless<{ path: string }>(dirs, 'CreateFile', ['Source', null]);
      // The imported note is named after the chosen file.
      chosen = join(dirs.home, 'Lecture notes.mathloom');
      copyFileSync(created.path, chosen);
    });
    const probe = await app!.call<{ success: boolean; error?: string }>('TestDialogRequests');
    // Only test builds answer the native dialog for us; elsewhere this shows as skipped, not passed.
    if (!probe.success) context.skip(`no dialog-answering test hook: ${probe.error}`);
    const inbox = (await library()).folders[0].id;
    await b().$(inside('folder-card', 'div', 'Inbox')).click();
    await waitForNames('note', []);
    await app!.call('TestQueueDialogAnswer', chosen);
    await b().$('button[title="Import file"]').click();
    await waitForNames('note', ['Lecture notes']);
    expect(await callsOf('ImportFile')).toEqual([[inbox]]);
    const requests = await app!.call<{ requests: { kind: string }[] }>('TestDialogRequests');
    expect(requests.requests.map((r) => r.kind)).toEqual(['open']);
    // a cancelled dialog imports nothing and shows nothing
    await app!.call('TestQueueDialogAnswer', '');
    await b().$('button[title="Import file"]').click();
    await b().waitUntil(async () => (await answered('ImportFile')) === 2);
    await pageSettled(b());
    expect(await cardNames('note')).toEqual(['Lecture notes']);
    expect(await b().$$('.toast').length).toBe(0);
  });

  it('comes back from a note at the same scroll position with the same cards in view', async () => {
    await start();
    const count = 130; // more rows than the grid draws at once
    await app!.callAll(Array.from({ length: count }, (_, i) => ['CreateFile', `Note ${String(i).padStart(3, '0')}`, null]));
    await b().refresh();
    await b().$('.note-card').waitForExist();
    /** The names of the cards wholly inside the visible part of the main area. */
    const inView = () =>
      b().execute(() => {
        const main = document.querySelector('.dashboard-main')!.getBoundingClientRect();
        return [...document.querySelectorAll('.note-card')]
          .filter((card) => {
            const box = card.getBoundingClientRect();
            return box.top >= main.top && box.bottom <= main.bottom;
          })
          .map((card) => card.querySelector('.card-name')!.textContent);
      });
    const before = await b().execute(() => {
      const main = document.querySelector('.dashboard-main')!;
      main.scrollTop = main.scrollHeight / 2;
      return main.scrollTop;
    });
    expect(before).toBeGreaterThan(0);
    // Waits until the rows for the new position are drawn and stay put.
    let seen: string[] = [];
    await b().waitUntil(async () => {
      const now = await inView();
      const stable = now.length > 0 && JSON.stringify(now) === JSON.stringify(seen);
      seen = now;
      return stable;
    });
    expect(seen).not.toContain('Note 000');
    await b().execute((name) => {
      const card = [...document.querySelectorAll<HTMLElement>('.note-card')].find((c) => c.querySelector('.card-name')!.textContent === name);
      card!.click();
    }, seen[0]);
    await b().$('.canvas .empty-hint').waitForExist();
    await b().back();
    // Cards come and go as the grid follows the restored scroll: look for one without holding on to it.
    await b().waitUntil(() => b().execute(() => !!document.querySelector('.dashboard .note-card')));
    await b().waitUntil(async () => (await b().execute(() => document.querySelector('.dashboard-main')!.scrollTop)) === before, {
      timeoutMsg: 'the dashboard did not come back to its scroll position',
    });
    await b().waitUntil(async () => JSON.stringify(await inView()) === JSON.stringify(seen), {
      timeoutMsg: `the cards in view were not those left; saw ${JSON.stringify(seen)} before`,
    });
  });
});
