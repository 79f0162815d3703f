// The editor page in the real application: building a note from every block
// kind and finding it again, undo and redo, renaming, zoom, the contents
// panel, page cards, skins and fonts, figures, quizzes, dividers, GeoGebra
// against a local stand-in, the error views, a hostile note, a long note
// drawn as it comes into view (at three zooms), and pasting from the system
// clipboard.

import { writeFileSync } from 'node:fs';
import { afterEach, describe, expect, it } from 'vitest';
import { Key } from 'webdriverio';
import { headless, openNoteRoute, readNote, writeNote, type NoteFile } from './editorPage';
import { startGeoGebraStandIn, type StandInServer } from './fixtures/geogebraStandIn';
import { launchApp, type AppDirs, type LaunchOptions, type RunningApp } from './harness';
import { stableBox } from './blockGestures';
import { doubleClickToEdit } from './editMode';
import { waitForValue } from './waitFor';
import { TOP_LEVEL_BLOCKS } from '../src/editor/page/standInRuns';

let app: RunningApp | undefined;
let standIn: StandInServer | undefined;

afterEach(async () => {
  await app?.close();
  app = undefined;
  await standIn?.close();
  standIn = undefined;
});

const b = () => app!.browser;

async function start(prepare?: (dirs: AppDirs) => void, env?: LaunchOptions['env']): Promise<RunningApp> {
  app = await launchApp({ prepare, env });
  await b().$('.dashboard').waitForExist();
  return app;
}

const p = (id: number, content: string, heading = 'paragraph') => ({ id, type: 'paragraph', title: '', content, heading, children: null });

/** Types one key at a time: the driver drops the second of two equal keys sent together. */
async function type(text: string) {
  for (const ch of text) await b().keys(ch);
}

const topLevelTypes = () =>
  b().execute(() => [...document.querySelectorAll('.note-container > .block-wrapper > .block')].map((e) => e.classList[1]));

const waitFor = <T>(read: () => Promise<T>, check: (value: T) => boolean, what: string) => waitForValue(b(), read, check, what);

/** Waits until the header shows a finished save (a new one, when the dot showed "saving" first). */
async function waitForSaved() {
  await b().$('.save-dot.saved').waitForExist({ timeoutMsg: 'the note was never saved' });
}

/** Waits until the file holds what `check` wants: the save runs 1.5 s after the last change. */
async function fileBecomes(note: NoteFile, check: (saved: Awaited<ReturnType<typeof readNote>>) => boolean, what: string) {
  return waitFor(() => readNote(app!, note.path), check, what);
}

/**
 * Scrolls the canvas as a user does: the wheel turns first, so the page knows
 * the scroll is the user's own. Answers the first block in view then, and where.
 */
const userScrollCanvas = (to: 'top' | 'middle') =>
  b().execute((where, topLevelBlocks) => {
    const canvas = document.querySelector('.canvas')!;
    canvas.dispatchEvent(new WheelEvent('wheel', { bubbles: true }));
    canvas.scrollTop = where === 'top' ? 0 : canvas.scrollHeight / 2;
    const viewTop = canvas.getBoundingClientRect().top;
    const first = [...document.querySelectorAll(topLevelBlocks)].find((e) => e.getBoundingClientRect().bottom > viewTop)!;
    return { id: first.id, top: first.getBoundingClientRect().top };
  }, to, TOP_LEVEL_BLOCKS);

const titleText = () => b().execute(() => document.querySelector('.app-title')?.textContent ?? null);
/** An input inside the label that holds `text`, in the divider's export settings. */
const exportSetting = (text: string) => `//div[contains(@class, 'divider-export')]//label[contains(normalize-space(), '${text}')]/input`;

const ALL_KINDS = ['paragraph', 'definition', 'theorem', 'example', 'hint', 'figure', 'divider', 'geogebra', 'multiple-choice', 'collapsible'];

describe('editor page', () => {
  it('builds a note from every block kind, writes rich text and a formula, and finds it all again', async () => {
    let note!: NoteFile;
    await start((dirs) => {
      note = writeNote(dirs, 'Calculus');
    });
    await b().$('.note-card').click();
    await b().$('.canvas .empty-hint').waitForExist();
    expect(await titleText()).toBe('Calculus');

    for (const kind of ALL_KINDS) await b().$(`.tool-block.${kind}`).click();
    await waitFor(topLevelTypes, (types) => types.length === ALL_KINDS.length, 'ten blocks');
    expect(await topLevelTypes()).toEqual(ALL_KINDS);

    // Block history from the header and the keyboard.
    await b().$('.undo-button').click();
    await waitFor(topLevelTypes, (t) => t.length === 9, 'undo removes the last block');
    await b().$('.redo-button').click();
    await waitFor(topLevelTypes, (t) => t.length === 10, 'redo brings it back');
    await b().$('.app-title').click(); // focus on the page, not in a field
    await b().keys([Key.Ctrl, 'z']);
    await waitFor(topLevelTypes, (t) => t.length === 9, 'Ctrl+Z undoes a block step');
    await b().keys([Key.Ctrl, 'y']);
    await waitFor(topLevelTypes, (t) => t.length === 10, 'Ctrl+Y redoes it');

    // Rich text and a formula in the first paragraph (the canvas scrolled to the last block added).
    await b().execute(() => document.querySelector('.block.paragraph')!.scrollIntoView({ block: 'center' }));
    await doubleClickToEdit(b(), '.block.paragraph .box-content', '.block.paragraph [contenteditable="true"]');
    await type('Area ');
    await b().keys([Key.Ctrl, 'b']);
    await type('under');
    await b().keys([Key.Ctrl, 'b']);
    await type(' $x^2$');
    await waitFor(() => b().$('.block.paragraph').getAttribute('class'), (c) => c?.includes('editing') === true, 'the block frame shows editing');
    // While the field edits, the header's undo acts on its text.
    await b().$('.undo-button').click();
    await waitFor(() => b().$('.block.paragraph [contenteditable="true"]').getText(), (t) => !t.endsWith('$x^2$'), 'text undo');
    await b().$('.redo-button').click();
    await waitFor(() => b().$('.block.paragraph [contenteditable="true"]').getText(), (t) => t.endsWith('$x^2$'), 'text redo');
    await b().$('.canvas-end').click(); // leave the field
    await b().$('.block.paragraph .box-content .katex').waitForExist({ timeoutMsg: 'the formula was not typeset' });

    const saved = await fileBecomes(note, (n) => String(n.blocks?.[0]?.content ?? '').includes('x^2'), 'the paragraph was saved');
    expect(saved.blocks.map((block) => block.type)).toEqual(ALL_KINDS);
    const html = String(saved.blocks[0].content);
    expect(html.replace(/<[^>]+>/g, '')).toBe('Area under $x^2$');
    expect(html).toMatch(/<(b|strong)[^>]*>(<span>)?under</);
    const quiz = saved.blocks.find((block) => block.type === 'multiple-choice')!;
    expect((quiz.choices as unknown[]).length).toBe(2);
    expect(saved.blocks.find((block) => block.type === 'theorem')!.children).toHaveLength(1);
    await waitForSaved();

    // Rename from the title.
    await b().$('.app-title').doubleClick();
    const input = await b().$('.app-title-input');
    await input.waitForExist();
    await b().execute((el) => (el as HTMLInputElement).select(), input);
    await type('Integrals');
    await b().keys(Key.Enter);
    await waitFor(titleText, (t) => t === 'Integrals', 'the title shows the new name');
    const library = await app!.call<{ files: { id: string; name: string }[] }>('GetLibrary');
    expect(library.files.find((f) => f.id === note.fileId)?.name).toBe('Integrals');

    // Back to the dashboard: the card shows the text; open the note again.
    await b().$('.header-logo').click();
    const cardText = () => b().execute(() => document.querySelector('.note-card')?.textContent ?? '');
    await waitFor(cardText, (t) => t.includes('Area under') && t.includes('Integrals'), 'the card preview shows the text');
    await b().$('.note-card').click();
    await b().$('.block.paragraph .box-content .katex').waitForExist();
    expect(await topLevelTypes()).toEqual(ALL_KINDS);
    expect(await b().$('.block.paragraph .box-content b, .block.paragraph .box-content strong').getText()).toBe('under');
    // A fresh page: the history of the earlier visit is gone.
    expect(await b().$('.undo-button').isEnabled()).toBe(false);
  });

  it('splits pages, lists and follows headings, zooms within its limits, and saves skin and font', async () => {
    let note!: NoteFile;
    const filler = Array.from({ length: 30 }, (_, i) => p(100 + i, `<p>Filler paragraph ${i} with enough words to take a line.</p>`));
    await start((dirs) => {
      note = writeNote(dirs, 'Sections', [
        p(1, '<p>Introduction</p>', 'h1'),
        p(2, '<p>First page text</p>'),
        { id: 3, type: 'divider', title: '', content: '', heading: 'paragraph', children: null, dividerStyle: 'page-breaker', pageBreak: { html: 'page', pdf: true, pptx: true } },
        p(4, '<p>$\\int_0^1 x\\,dx$</p>', 'h2'),
        ...filler,
        { id: 5, type: 'theorem', title: '<p>Main</p>', content: '', heading: 'paragraph', children: [p(6, '<p>Inner heading</p>', 'h2')] },
      ]);
    });
    await openNoteRoute(b(), note.fileId);
    expect(await b().$$('.canvas .note-container').length).toBe(2);
    const firstCard = await b().$$('.canvas .note-container')[0].$$('.block-wrapper');
    expect(firstCard.length).toBe(3); // the page break ends the first card

    const labels = await b().execute(() => [...document.querySelectorAll('.toc-link')].map((e) => [e.getAttribute('data-level'), e.textContent]));
    expect(labels.map(([level]) => level)).toEqual(['1', '2', '2']);
    expect(labels[0][1]).toBe('Introduction');
    expect(labels[2][1]).toBe('Inner heading');
    expect(await b().$$('.toc-list .toc-list .toc-item').length).toBe(2); // both h2 nest under the h1
    await b().$('.toc-link[data-level="2"] .katex').waitForExist({ timeoutMsg: 'the formula-only heading is not typeset' });

    const canvasTop = () => b().execute(() => document.querySelector('.canvas')!.scrollTop);
    await b().$$('.toc-link')[2].click();
    await waitFor(canvasTop, (top) => top > 200, 'the canvas scrolled to the inner heading');
    await waitFor(
      () => b().execute(() => document.querySelector('.toc-link.active')?.textContent),
      (t) => t === 'Inner heading',
      'the clicked item is active',
    );
    await waitFor(
      () => b().execute(() => {
        const box = document.getElementById('block-6')!.getBoundingClientRect();
        return box.top >= 0 && box.bottom <= window.innerHeight;
      }),
      (inView) => inView,
      'the heading is in view',
    );

    // Zoom with the keyboard and the controls' limits.
    const zoomText = () => b().$('.zoom-value').getText();
    const zoomFactor = () => b().execute(() => getComputedStyle(document.querySelector('.canvas-zoom')!).getPropertyValue('--zoom').trim());
    // The controls show for 3 s only: the page records whether they showed, so a slow machine cannot miss them.
    await b().execute(() => {
      const wrapper = document.querySelector('.zoom-controls-wrapper')!;
      const w = window as unknown as { zoomControlsShown: boolean };
      w.zoomControlsShown = false;
      new MutationObserver(() => {
        if (wrapper.classList.contains('visible')) w.zoomControlsShown = true;
      }).observe(wrapper, { attributes: true, attributeFilter: ['class'] });
    });
    await b().keys([Key.Ctrl, '=']);
    await waitFor(zoomText, (t) => t === '110%', 'Ctrl+= zooms in');
    expect(await b().execute(() => (window as unknown as { zoomControlsShown: boolean }).zoomControlsShown)).toBe(true);
    await b().keys([Key.Ctrl, '0']);
    await waitFor(zoomText, (t) => t === '100%', 'Ctrl+0 resets');
    for (let i = 0; i < 5; i++) await b().keys([Key.Ctrl, '-']);
    await waitFor(zoomText, (t) => t === '50%', 'Ctrl+- down to the limit');
    await b().keys([Key.Ctrl, '-']);
    expect(await zoomText()).toBe('50%');
    expect(await b().$('button[title="Zoom out (Ctrl+-)"]').getAttribute('aria-disabled')).toBe('true');
    expect(await zoomFactor()).toBe('0.5');
    await b().$('button[title="Reset zoom (Ctrl+0)"]').click();
    for (let i = 0; i < 10; i++) await b().keys([Key.Ctrl, '=']);
    await waitFor(zoomText, (t) => t === '200%', 'zoomed in to the limit');
    expect(await b().$('button[title="Zoom in (Ctrl+=)"]').getAttribute('aria-disabled')).toBe('true');
    // The controls hide again on their own.
    await b().waitUntil(async () => !(await b().$('.zoom-controls-wrapper').getAttribute('class'))?.includes('visible'), { timeout: 8000 });

    // Skin and font: the root attributes, the look, and the saved note.
    const root = () => b().execute(() => [document.documentElement.dataset.skin, document.documentElement.dataset.font]);
    expect(await root()).toEqual(['formal', 'serif']);
    await b().$('.toolbar-tab=Format').click();
    await b().$('.skin-item=Pop').click();
    await b().$('.font-item[title="Latex"]').click();
    expect(await root()).toEqual(['pop', 'latex']);
    expect(await b().$('.font-item[title="Latex"]').getText()).toBe('Latex');
    expect(await b().$('.font-item[title="Sans"]').getText()).toBe('Aa');
    const look = await b().execute(() => {
      const card = getComputedStyle(document.querySelector('.note-container')!);
      return { font: card.fontFamily, color: card.color };
    });
    expect(look.font).toContain('CMU Serif');
    expect(look.color).toBe('rgb(124, 74, 110)'); // pop's document colour
    // The CMU Serif faces are in the executable.
    expect(await b().executeAsync((done: (ok: boolean) => void) => {
      document.fonts.load('500 16px "CMU Serif"').then((faces) => done(faces.length > 0), () => done(false));
    })).toBe(true);
    await fileBecomes(note, (n) => n.settings.skin === 'pop' && n.settings.defaultFont === 'latex', 'skin and font saved in the note');
    // The dashboard is not styled by the note stylesheet's element rules.
    await b().$('.header-logo').click();
    await b().$('.dashboard').waitForExist();
  });

  it('uploads and scales a figure, edits a quiz and a divider, and saves each change', async () => {
    let note!: NoteFile;
    await start((dirs) => {
      note = writeNote(dirs, 'Blocks', []);
    });
    await openNoteRoute(b(), note.fileId, '.canvas .empty-hint');
    for (const kind of ['figure', 'multiple-choice', 'divider']) await b().$(`.tool-block.${kind}`).click();
    await waitFor(topLevelTypes, (t) => t.length === 3, 'three blocks');

    // Figure: an upload through the file input, then two steps of "+".
    const tinyPng =
      'iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAIAAABLbSncAAAAEklEQVR4nGP4z8CAFWEXHbQSACj/P8Fu7N9hAAAAAElFTkSuQmCC';
    await b().execute((base64: string) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const input = document.querySelector<HTMLInputElement>('.block.figure input[type="file"]')!;
      const transfer = new DataTransfer();
      transfer.items.add(new File([bytes], 'dot.png', { type: 'image/png' }));
      input.files = transfer.files;
      input.dispatchEvent(new Event('change', { bubbles: true }));
    }, tinyPng);
    await b().$('.block.figure .figure-image').waitForExist();
    await b().$('.block.figure').moveTo();
    // The controls show once the block counts as hovered; a click before that finds them out of reach.
    await b().$('.block.figure .figure-controls:not(.concealed)').waitForExist();
    await b().$('.figure-controls button[aria-label="Larger"]').click();
    await b().$('.figure-controls button[aria-label="Larger"]').click();
    await waitFor(() => b().$('.figure-scale').getText(), (t) => t === '120%', 'the scale shows 120%');
    const afterFigure = await fileBecomes(note, (n) => n.blocks[0]?.imageScale === 1.2000000000000002, 'the plain sum is stored');
    expect(afterFigure.blocks[0].content).toBe(`data:image/png;base64,${tinyPng}`);
    expect(await b().$('.figure-upload').getText()).toContain('Change Image');

    // Leaving the figure conceals its controls without moving the blocks below.
    const quizTop = () => b().execute(() => document.querySelector('.block.multiple-choice')!.getBoundingClientRect().top);
    const hoveredTop = await quizTop();
    const spacer = await b().execute(() => {
      const r = document.querySelector('.app-header .header-spacer')!.getBoundingClientRect();
      return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) };
    });
    await b().action('pointer', { parameters: { pointerType: 'mouse' } }).move({ origin: 'viewport', ...spacer }).perform();
    await b().$('.block.figure + .delete-btn.shown').waitForExist({ reverse: true, timeoutMsg: 'the figure still counts as hovered' });
    expect(await quizTop()).toBe(hoveredTop);
    expect(await b().$('.figure-controls').isDisplayed()).toBe(false);

    // Multiple choice: letters, one correct choice, the remove limit.
    const letters = () => b().execute(() => [...document.querySelectorAll('.mc-choice-letter')].map((e) => e.textContent));
    const removable = () => b().execute(() => [...document.querySelectorAll<HTMLButtonElement>('.mc-remove-btn')].map((e) => !e.disabled));
    expect(await letters()).toEqual(['A', 'B']);
    expect(await removable()).toEqual([false, false]);
    await b().$('.mc-add-btn').click();
    await waitFor(letters, (l) => l.length === 3, 'a third choice');
    expect(await letters()).toEqual(['A', 'B', 'C']);
    expect(await removable()).toEqual([true, true, true]);
    const radios = await b().$$('.mc-correct-toggle input');
    await radios[1].click();
    await radios[0].click();
    await waitFor(
      () => b().execute(() => [...document.querySelectorAll('.mc-choice')].map((e) => e.classList.contains('correct'))),
      (c) => JSON.stringify(c) === '[true,false,false]',
      'only A is correct',
    );
    await b().$$('.mc-remove-btn')[2].click();
    await waitFor(letters, (l) => l.length === 2, 'back to two choices');
    expect(await removable()).toEqual([false, false]);
    const afterQuiz = await fileBecomes(note, (n) => (n.blocks[1]?.choices as unknown[])?.length === 2 && (n.blocks[1].choices as { isCorrect: boolean }[])[0].isCorrect, 'the quiz is saved');
    expect((afterQuiz.blocks[1].choices as { isCorrect: boolean }[]).map((c) => c.isCorrect)).toEqual([true, false]);

    // Divider: selecting it shows its settings; style cards and the page-break object.
    await b().$('.block.divider').click();
    await b().$('.divider-style-card').waitForExist();
    expect(await b().$$('.divider-style-card').length).toBe(3);
    await b().$('.divider-style-card=Page Break').click();
    await fileBecomes(note, (n) => JSON.stringify(n.blocks[2]?.pageBreak) === JSON.stringify({ html: 'page', pdf: true, pptx: true }), 'a page break gets its export object');
    await b().$(exportSetting('HTML')).click();
    await waitFor(() => b().$(exportSetting('Create new page')).isEnabled(), (enabled) => !enabled, 'the HTML choices disable');
    await fileBecomes(note, (n) => (n.blocks[2]?.pageBreak as { html?: string })?.html === 'none', 'HTML off is stored as "none"');
    await b().$('.divider-style-card=Dotted').click();
    const afterDivider = await fileBecomes(note, (n) => n.blocks[2]?.dividerStyle === 'dotted', 'the dotted style is saved');
    expect(afterDivider.blocks[2]).not.toHaveProperty('pageBreak');
    expect(await b().$('.block.divider .divider-line').getAttribute('class')).toContain('divider-dotted');
  });

  it('loads GeoGebra applets from the configured script, per changed id, with reset and resize', async () => {
    standIn = await startGeoGebraStandIn();
    let note!: NoteFile;
    await start(
      (dirs) => {
        note = writeNote(dirs, 'Graphs', []);
      },
      { MATHLOOM_GEOGEBRA_SCRIPT_URL: standIn.url },
    );
    await openNoteRoute(b(), note.fileId, '.canvas .empty-hint');
    await b().waitUntil(() => b().execute(() => 'GGBApplet' in window), { timeoutMsg: 'the stand-in script never loaded' });
    expect(standIn.requests()).toBe(1);
    await b().$('.tool-block.geogebra').click();
    const input = await b().$('.geogebra-input');
    await input.click();
    await type('abc');
    const created = () =>
      b().execute(() => (window as unknown as { ggbStandIn: { created: { parameters: Record<string, unknown>; html5: boolean }[] } }).ggbStandIn.created);
    const loads = await waitFor(created, (c) => c.length === 3, 'one applet per changed id');
    expect(loads.map((c) => c.parameters.material_id)).toEqual(['a', 'ab', 'abc']);
    expect(loads.every((c) => c.html5 === true)).toBe(true);
    const { width, height } = loads[2].parameters as { width: number; height: number };
    expect(width).toBeGreaterThanOrEqual(280);
    expect(width).toBeLessThanOrEqual(900);
    expect(height).toBe(Math.round(width * 0.7));
    expect(await b().$('.geogebra-container .ggb-stand-in').getText()).toBe('applet abc');
    expect(await b().$('.geogebra-container').getCSSProperty('max-width')).toMatchObject({ value: `${width}px` });
    await fileBecomes(note, (n) => n.blocks[0]?.content === 'abc', 'the material id is saved');

    const standInState = () => b().execute(() => (window as unknown as { ggbStandIn: { resets: number; sizes: number[][] } }).ggbStandIn);
    await b().waitUntil(async () => {
      await b().$('.geogebra-reset-btn').click();
      return (await standInState()).resets > 0;
    }, { timeoutMsg: 'Reset never reached the applet' });
    const before = await b().getWindowSize();
    await b().setWindowSize(before.width - 200, before.height);
    await waitFor(standInState, (s) => s.sizes.length > 0, 'the applet is resized with the window');

    // Wheel events over the applet never scroll the page.
    const stopped = await b().execute(() => {
      const event = new WheelEvent('wheel', { bubbles: true, cancelable: true, deltaY: 100 });
      document.querySelector('.geogebra-container')!.dispatchEvent(event);
      return event.defaultPrevented;
    });
    expect(stopped).toBe(true);
  });

  it('shows the error view for an unknown id and a damaged document, and retries', async () => {
    let note!: NoteFile;
    await start((dirs) => {
      note = writeNote(dirs, 'Broken');
      writeFileSync(note.path, 'this is not a note');
    });
    await openNoteRoute(b(), 'no-such-id', '.load-error-message');
    expect(await b().$('.load-error-message').getText()).toBe('⚠ File not found in library');
    await openNoteRoute(b(), note.fileId, '.load-error-message');
    await waitFor(() => b().$('.load-error-message').getText(), (t) => t === '⚠ Invalid file format', 'the damaged note shows its error');
    // Mend the file, then Retry opens it.
    headless(app!.dirs, 'SaveFile', [note.path, [p(1, '<p>Mended</p>')], { defaultFont: 'sans', skin: 'pop', customColors: null }]);
    await b().$('button=Retry').click();
    await waitFor(() => b().$('.block.paragraph .box-content').getText().catch(() => ''), (t) => t === 'Mended', 'Retry loads the note');
    await b().$('.header-logo').click();
    await b().$('.dashboard').waitForExist();
  });

  it('keeps a text where it is and its block the same size when its field starts editing', async () => {
    let note!: NoteFile;
    await start((dirs) => {
      note = writeNote(dirs, 'Places', [
        p(1, '<p>One paragraph of plain words that is long enough to wrap onto a second line in the card of the note, and on</p>'),
        p(2, '<p style="text-align: center">Centred words</p>'),
        { id: 3, type: 'theorem', title: '<p>Theorem title</p>', content: '', heading: 'paragraph', children: [p(4, '<p>Inside the theorem</p>')] },
        {
          id: 5,
          type: 'multiple-choice',
          title: '<p>Which one?</p>',
          content: '<p>Some context</p>',
          children: null,
          choices: [
            { id: 'c1', text: '<p>A</p>', isCorrect: true, feedback: '' },
            { id: 'c2', text: '<p>B</p>', isCorrect: false, feedback: '' },
          ],
        },
        p(6, '<p>First paragraph</p><p>Second paragraph</p>'),
        p(7, '<p style="padding-inline-start: 80px">An indented paragraph, long enough to wrap onto more lines in the card of the note, where its indent narrows every line of it</p>'),
      ]);
    });
    await openNoteRoute(b(), note.fileId);
    const place = (field: string) =>
      b().execute((selector: string) => {
        const surface = document.querySelector(selector)!;
        const walker = document.createTreeWalker(surface, NodeFilter.SHOW_TEXT);
        const texts: Text[] = [];
        while (walker.nextNode()) texts.push(walker.currentNode as Text);
        const charBox = (text: Text, at: number) => {
          const range = document.createRange();
          range.setStart(text, at);
          range.setEnd(text, at + 1);
          return range.getBoundingClientRect();
        };
        const first = charBox(texts[0], 0);
        const lastText = texts[texts.length - 1];
        // The last character lands elsewhere when the lines break elsewhere.
        const last = charBox(lastText, lastText.length - 1);
        const block = surface.closest('.block-wrapper')!.getBoundingClientRect();
        return { left: first.left, top: first.top, lastLeft: last.left, lastTop: last.top, blockHeight: block.height };
      }, field);
    for (const [id, field] of [
      [1, '#block-1 .box-content'],
      [2, '#block-2 .box-content'],
      [3, '#block-3 .theorem-title'],
      [4, '#block-4 .box-content'],
      [5, '#block-5 .mc-question > .rich-text-field > .box-content'],
      [6, '#block-6 .box-content'],
      [7, '#block-7 .box-content'],
    ] as const) {
      await b().execute((selector: string) => document.querySelector(selector)!.scrollIntoView({ block: 'center' }), field);
      const shown = await place(field);
      await doubleClickToEdit(b(), field, `#block-${id} [contenteditable="true"]`);
      const edited = await place(`#block-${id} [contenteditable="true"]`);
      for (const key of ['left', 'top', 'lastLeft', 'lastTop', 'blockHeight'] as const) {
        expect(Math.abs(edited[key] - shown[key]), `${field}: ${key} ${shown[key]} in view, ${edited[key]} editing`).toBeLessThanOrEqual(0.5);
      }
      await b().waitUntil(async () => {
        await b().keys('Escape');
        return !(await b().$(`#block-${id} [contenteditable="true"]`).isExisting());
      });
    }
    // A paragraph laid out for typing still takes typing where the caret is.
    await b().execute(() => document.querySelector('#block-2')!.scrollIntoView({ block: 'center' }));
    await doubleClickToEdit(b(), '#block-2 .box-content', '#block-2 [contenteditable="true"]');
    await b().keys(Key.End);
    await type('!');
    expect(await b().$('#block-2 [contenteditable="true"]').getText()).toBe('Centred words!');
  });

  it('shows a hostile note as text and images only and runs nothing, in view and edit mode', async () => {
    let note!: NoteFile;
    const attack = (n: number) =>
      `<p>Safe ${n}</p><img src=x onerror="window.pwned=${n}"><script>window.pwned=${n}</script>` +
      `<a href="javascript:window.pwned=${n}">link</a><svg onload="window.pwned=${n}"><circle r="1"/></svg>` +
      `<iframe srcdoc="<script>parent.pwned=${n}</script>"></iframe>`;
    await start((dirs) => {
      note = writeNote(dirs, 'Hostile', [
        p(1, attack(1), 'h1'),
        { id: 2, type: 'theorem', title: attack(2), content: '', heading: 'paragraph', children: [p(3, attack(3))] },
        { id: 4, type: 'figure', title: attack(4), content: 'javascript:window.pwned=4', imageScale: 1, children: null },
        { id: 5, type: 'multiple-choice', title: attack(5), content: attack(6), children: null, choices: [{ id: 'c1', text: attack(7), isCorrect: false, feedback: attack(8) }] },
        { id: 6, type: 'mystery', content: '<img src=x onerror="window.pwned=9">Plain words', children: null },
        { id: 7, type: 'geogebra', content: '"><img src=x onerror="window.pwned=10">', children: null },
      ]);
    });
    await openNoteRoute(b(), note.fileId);
    await b().$('.block.paragraph .box-content').waitForExist();
    const pwned = () => b().execute(() => (window as unknown as { pwned?: number }).pwned ?? null);
    // Wait for something that loads after the images would have failed: the typeset contents panel.
    await b().$('.toc-link').waitForExist();
    expect(await b().$('.block.paragraph .box-content').getText()).toContain('Safe 1');
    expect(await b().$$('.canvas script, .canvas iframe, .canvas [onerror], .canvas [onload]').length).toBe(0);
    expect(await b().$$('.block.figure .figure-image').length).toBe(0);
    expect(await b().$('.block.mystery .unknown-block').getText()).toBe('Plain words');
    expect(await b().$$('.canvas a[href^="javascript"]').length).toBe(0);
    expect(await pwned()).toBe(null);

    // Edit mode loads the same HTML into the editor.
    await doubleClickToEdit(b(), '.block.paragraph .box-content', '.block.paragraph [contenteditable="true"]');
    await b().$('.canvas-end').click();
    await b().$('.block.paragraph .box-content').waitForExist();
    expect(await b().$$('.canvas script, .canvas iframe, .canvas [onerror], .canvas [onload]').length).toBe(0);
    expect(await pwned()).toBe(null);
  });
  it('draws a long note as it comes into view, while contents, saving, undo and printing see every block', async () => {
    let note!: NoteFile;
    const many = Array.from({ length: 400 }, (_, i) => p(1000 + i, `<p>Paragraph ${i} with $x_{${i}}$ in it.</p>`));
    const deep = { id: 5, type: 'theorem', title: '<p>Last theorem</p>', content: '', heading: 'paragraph', children: [p(6, '<p>Deep heading $y$</p>', 'h2')] };
    await start((dirs) => {
      note = writeNote(dirs, 'Long', [p(1, '<p>Top</p>'), ...many, deep, p(7, '<p>The end</p>')]);
    });
    await openNoteRoute(b(), note.fileId, '#block-1 .box-content');
    // The far end stands in: its place is known, its text not drawn yet.
    expect(await b().$('#block-7').isExisting()).toBe(true);
    expect(await b().$('#block-7 .box-content').isExisting()).toBe(false);

    // The contents come from the note, not from what is drawn; a click draws the heading and shows it.
    expect(await b().$$('.toc-link').length).toBe(1);
    expect(await b().$('.toc-link').getText()).toContain('Deep heading');
    await b().$('.toc-link').click();
    await waitFor(
      () =>
        b().execute(() => {
          const field = document.querySelector('#block-6 .box-content');
          const box = field?.getBoundingClientRect();
          return !!box && box.top >= 0 && box.bottom <= window.innerHeight && field!.querySelector('.katex') !== null;
        }),
      (shown) => shown,
      'the nested heading is drawn, typeset and in view',
    );
    await waitFor(() => b().execute(() => document.querySelector('.toc-link.active') !== null), (active) => active, 'the heading is the active item');

    // Scrolling anywhere fills the view with drawn blocks; what the user reads stays put
    // while the blocks just above it are drawn at their real height.
    const standInsWithin = (margin: number) =>
      b().execute((near: number) => {
        const view = document.querySelector('.canvas')!.getBoundingClientRect();
        return [...document.querySelectorAll('.block-standin')].filter((e) => {
          const box = e.getBoundingClientRect();
          return box.bottom > view.top - near && box.top < view.bottom + near;
        }).length;
      }, margin);
    const reading = await userScrollCanvas('middle');
    await waitFor(() => standInsWithin(0), (n) => n === 0, 'the middle of the note is drawn');
    await waitFor(() => standInsWithin(1000), (n) => n === 0, 'the blocks near the view are drawn');
    const readingNow = await b().execute((id: string) => document.getElementById(id)!.getBoundingClientRect().top, reading.id);
    expect(Math.abs(readingNow - reading.top)).toBeLessThan(1);

    // An edit near the top is saved with every block of the note, drawn or not, and undone with Ctrl+Z.
    await userScrollCanvas('top');
    await doubleClickToEdit(b(), '#block-1 .box-content', '#block-1 [contenteditable="true"]');
    await b().keys([Key.Ctrl, Key.End]);
    await type(' edited');
    await b().keys(Key.Escape);
    const saved = await fileBecomes(note, (n) => String(n.blocks[0]?.content).includes('Top edited'), 'the edit is saved');
    expect(saved.blocks).toHaveLength(403);
    expect(saved.blocks[200].content).toBe(many[199].content);
    expect(saved.blocks[401].children?.[0]).toMatchObject({ id: 6, content: '<p>Deep heading $y$</p>' });
    await b().$('.app-title').click();
    // Keys typed more than a moment apart (a loaded machine) are separate undo steps: undo until all are gone.
    await waitFor(
      async () => {
        const text = await b().execute(() => document.querySelector('#block-1 .box-content')?.textContent);
        if (text !== 'Top') await b().keys([Key.Ctrl, 'z']);
        return text;
      },
      (text) => text === 'Top',
      'Ctrl+Z undoes the typing',
    );
    await fileBecomes(note, (n) => n.blocks[0]?.content === '<p>Top</p>', 'the undo is saved');

    // A printout holds the whole note.
    await b().execute(() => window.dispatchEvent(new Event('beforeprint')));
    expect(await b().$$('.block-standin').length).toBe(0);
    expect(await b().$('#block-7 .box-content').getText()).toBe('The end');
  });

  it('draws the stand-ins within reach of the view at zoom 1, 0.5 and 2', async () => {
    let note!: NoteFile;
    const many = Array.from({ length: 600 }, (_, i) => p(2000 + i, `<p>Paragraph ${i} of a long note.</p>`));
    await start((dirs) => {
      note = writeNote(dirs, 'Long', [p(1, '<p>Top</p>'), ...many]);
    });
    await openNoteRoute(b(), note.fileId, '#block-1 .box-content');
    const zoomFactor = () => b().execute(() => getComputedStyle(document.querySelector('.canvas-zoom')!).getPropertyValue('--zoom').trim());
    /**
     * How far from the view, in true pixels, the nearest stand-ins above and
     * below it are, and a drawn block in view. WebKitGTK answers client
     * rectangles inside the zoomed layer divided by the zoom; `stableBox`
     * below fails if they are not.
     */
    const reach = (zoom: number) =>
      b().execute((factor: number) => {
        const view = document.querySelector('.canvas')!.getBoundingClientRect();
        const boxes = [...document.querySelectorAll('.block-standin')].map((element) => element.getBoundingClientRect());
        const inView = [...document.querySelectorAll('.note-container > .block-wrapper')].find((element) => {
          const box = element.getBoundingClientRect();
          return box.top * factor > view.top && box.bottom * factor < view.bottom;
        });
        return {
          above: Math.min(...boxes.filter((box) => box.bottom * factor <= view.top).map((box) => view.top - box.bottom * factor)),
          below: Math.min(...boxes.filter((box) => box.top * factor >= view.bottom).map((box) => box.top * factor - view.bottom)),
          inView: inView?.id ?? null,
        };
      }, zoom);
    // The near margin is 1200 true pixels at every zoom. Drawn blocks are taller than their stand-ins, so the
    // drawing reaches past the margin once the blocks in it are drawn, but not through the note.
    for (const [zoom, fraction] of [
      [1, 0.25],
      [0.5, 0.5],
      [2, 0.75],
    ] as const) {
      await b().keys([Key.Ctrl, '0']);
      const steps = Math.round((zoom - 1) / 0.1);
      for (let i = 0; i < Math.abs(steps); i++) await b().keys([Key.Ctrl, steps > 0 ? '=' : '-']);
      await waitFor(zoomFactor, (factor) => Number(factor) === zoom, `zoom ${zoom}`);
      // A jump far from anything drawn before, as the user drags the scroll bar.
      await b().execute((where: number) => {
        const canvas = document.querySelector('.canvas')!;
        canvas.dispatchEvent(new WheelEvent('wheel', { bubbles: true }));
        canvas.scrollTop = canvas.scrollHeight * where;
      }, fraction);
      const drawn = await waitFor(() => reach(zoom), (r) => r.above > 1150 && r.below > 1150, `every stand-in within reach of the view is drawn at zoom ${zoom}`);
      expect(Math.max(drawn.above, drawn.below), JSON.stringify(drawn)).toBeLessThan(5000);
      expect(drawn.inView).not.toBeNull();
      await stableBox(b(), `#${drawn.inView}`);
    }
  });

  it('pastes plain and formatted text from the system clipboard into a field', async () => {
    let note!: NoteFile;
    await start((dirs) => {
      note = writeNote(dirs, 'Paste', [p(1, '<p>Start</p>')]);
    });
    await openNoteRoute(b(), note.fileId, '#block-1 .box-content');
    const cases = [
      { what: 'plain text', tag: 'textarea', source: ' plain words and $x^2$', check: (html: string) => html.replace(/<[^>]+>/g, '') === 'Start plain words and $x^2$' },
      {
        what: 'formatted text',
        tag: 'div',
        source: '<span style="color: rgb(220, 38, 38); white-space: pre-wrap;">red</span> and <b>bold</b>',
        // The engine copies each run with its computed style; the colour and the bold must come through.
        check: (html: string) =>
          /<span[^>]*style="[^"]*color: rgb\(220, 38, 38\)[^"]*"[^>]*>red<\/span>/.test(html) &&
          /<(b|strong)[^>]*>(<span[^>]*>)?bold</.test(html) &&
          html.replace(/<[^>]+>/g, '').replace(/&nbsp;/g, ' ') === 'Startred and bold',
      },
    ];
    for (const { what, tag, source, check } of cases) {
      // A real copy: the source selected in the page, Ctrl+C pressed.
      await b().execute(
        (name: string, content: string) => {
          const element = document.createElement(name);
          element.id = 'clipboard-source';
          Object.assign(element.style, { position: 'fixed', top: '80px', left: '300px', width: '400px', height: '60px', zIndex: '60', background: 'white' });
          if (element instanceof HTMLTextAreaElement) element.value = content;
          else {
            element.contentEditable = 'true';
            element.innerHTML = content;
          }
          document.body.appendChild(element);
          element.focus();
          if (element instanceof HTMLTextAreaElement) element.select();
          else getSelection()!.selectAllChildren(element);
        },
        tag,
        source,
      );
      await b().keys([Key.Ctrl, 'c']);
      await b().execute(() => document.getElementById('clipboard-source')!.remove());

      await b().execute(() => document.querySelector('.canvas')!.scrollTo({ top: 0 }));
      await doubleClickToEdit(b(), '#block-1 .box-content', '#block-1 [contenteditable="true"]');
      await b().keys([Key.Ctrl, Key.End]);
      await b().keys([Key.Ctrl, 'v']);
      await b().keys(Key.Escape);
      const saved = await fileBecomes(note, (n) => check(String(n.blocks[0]?.content)), `the pasted ${what} is saved`);
      expect(saved.blocks).toHaveLength(1);
      // Back to the start for the next case.
      await b().execute(() => document.querySelector('.app-title')!.scrollIntoView());
      await b().$('.app-title').click();
      await b().keys([Key.Ctrl, 'z']);
      await fileBecomes(note, (n) => n.blocks[0]?.content === '<p>Start</p>', `the pasted ${what} is undone`);
    }
  });
});
