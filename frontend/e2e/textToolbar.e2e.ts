// The side panel's text tools in the real application: skin-following block
// colours, a gradient replaced by a plain colour, and font family and size
// declarations written into the saved note.

import { afterEach, describe, expect, it } from 'vitest';
import { Key } from 'webdriverio';
import { doubleClickToEdit } from './editMode';
import { openNoteRoute, readNote, writeNote, type NoteFile } from './editorPage';
import { launchApp, type RunningApp } from './harness';
import { waitForValue } from './waitFor';

let app: RunningApp | undefined;

afterEach(async () => {
  await app?.close();
  app = undefined;
});

const b = () => app!.browser;

const p = (id: number, content: string) => ({ id, type: 'paragraph', title: '', content, heading: 'paragraph', children: null });
const box = (id: number, type: string, ...children: unknown[]) => ({ id, type, title: `<p>${type}</p>`, content: '', heading: 'paragraph', children });

const waitFor = <T>(read: () => Promise<T>, check: (value: T) => boolean, what: string) => waitForValue(b(), read, check, what);

/** Puts the paragraph's field in edit mode with all its text selected. */
async function selectAllOf(id: number) {
  await doubleClickToEdit(b(), `#block-${id} .box-content`, `#block-${id} [contenteditable="true"]`);
  await b().$('.text-tools').waitForExist({ timeoutMsg: 'the side panel shows no text tools' });
  await b().keys([Key.Ctrl, 'a']);
  await b().waitUntil(() => b().execute(() => (getSelection()?.toString() ?? '').length > 0), { timeoutMsg: 'no text selected' });
}

const tool = (title: string) => b().$(`.text-tools button[title="${title}"]`);
const caretColour = (id: number) => b().execute((i: number) => getComputedStyle(document.querySelector(`#block-${i} [contenteditable="true"]`)!).caretColor, id);
const editedHtml = (id: number) => b().execute((i: number) => document.querySelector(`#block-${i} [contenteditable="true"]`)!.innerHTML, id);

async function leaveField() {
  await b().$('.canvas-end').click();
  await b().$('.text-tools').waitForExist({ reverse: true, timeoutMsg: 'the field stayed in edit mode' });
}

describe('side text tools', () => {
  it('colours text with the block colour that follows the skin, replaces a gradient by a plain colour, and sets fonts', async () => {
    let note!: NoteFile;
    app = await launchApp({
      prepare: (dirs) => {
        note = writeNote(dirs, 'Colours', [box(1, 'theorem', p(2, '<p>Alpha</p>')), box(3, 'definition', p(4, '<p>Gamma</p>')), p(5, '<p>Delta</p>')]);
      },
    });
    await b().$('.dashboard').waitForExist();
    await openNoteRoute(b(), note.fileId, '#block-5 .box-content');

    // Without a field in edit mode the panel shows the palette, not the text tools.
    expect(await b().$('.text-tools').isExisting()).toBe(false);

    await selectAllOf(2);
    await tool('Block color').click();
    await waitFor(() => editedHtml(2), (h) => h.includes('color: var(--theorem-color)'), 'the theorem colour is written as its variable');
    await leaveField();

    await selectAllOf(4);
    await tool('Block color').click();
    await waitFor(() => editedHtml(4), (h) => h.includes('color: var(--document-color)'), 'a definition gives the document colour');
    await leaveField();

    // A gradient, then a plain colour: the gradient's declarations go.
    await selectAllOf(5);
    await tool('Gold').click();
    await waitFor(() => editedHtml(5), (h) => h.includes('linear-gradient') && h.includes('background-clip: text'), 'the gradient is applied');
    // The caret follows the text: the gradient's own caret colour, then the plain colour.
    await waitFor(() => caretColour(5), (c) => c === 'rgb(245, 158, 11)', "the caret takes the gradient's caret colour");
    await tool('Custom color 1').click();
    await waitFor(() => editedHtml(5), (h) => /color: (#ff0000|rgb\(255, 0, 0\))/i.test(h) && !h.includes('gradient') && !h.includes('background-clip'), 'the plain colour replaces the gradient');
    await waitFor(() => caretColour(5), (c) => c === 'rgb(255, 0, 0)', 'the caret takes the plain colour');

    // The current custom swatch opens its panel; a preset becomes the swatch's colour, is applied and shown first in the history.
    await tool('Custom color 1').click();
    await b().$('.color-panel').waitForExist({ timeoutMsg: 'the current swatch opened no panel' });
    await b().$('.color-panel .panel-presets button[title="#3b82f6"]').click();
    await waitFor(() => editedHtml(5), (h) => /color: (#3b82f6|rgb\(59, 130, 246\))/i.test(h), 'the preset is applied');
    await waitFor(
      () => b().execute(() => [...document.querySelectorAll('.color-panel .panel-row .panel-color')].map((e) => e.getAttribute('title'))),
      (row) => row[0] === '#3b82f6',
      'the preset is first in the shown history',
    );
    // Closing the panel from its swatch keeps the colour in the stored history.
    await tool('Custom color 1').click();
    await b().$('.color-panel').waitForExist({ reverse: true, timeoutMsg: 'the panel stayed open' });
    await waitFor(
      () => app!.call<{ colorHistory: string[] }>('GetColorHistory'),
      (answer) => answer.colorHistory?.[0] === '#3b82f6',
      'the colour is in the stored history',
    );

    // Font family, then a size and back to "medium", which removes the declaration.
    await b().$('.text-tools select.font-dropdown').selectByAttribute('value', 'Arial');
    await waitFor(() => editedHtml(5), (h) => h.includes('font-family: Arial'), 'the family is set');
    // The wheel over the family steps one option down, then back up, and never scrolls the page.
    const turnWheel = (deltaY: number) =>
      b().execute((dy: number) => {
        const event = new WheelEvent('wheel', { bubbles: true, cancelable: true, deltaY: dy });
        document.querySelector('.text-tools select.font-dropdown')!.dispatchEvent(event);
        return event.defaultPrevented;
      }, deltaY);
    expect(await turnWheel(100)).toBe(true);
    await waitFor(() => editedHtml(5), (h) => h.includes('Times New Roman'), 'the wheel steps down to the next family');
    expect(await turnWheel(-100)).toBe(true);
    await waitFor(() => editedHtml(5), (h) => h.includes('font-family: Arial'), 'the wheel steps back up');
    await b().$('.text-tools select.font-size-dropdown').selectByAttribute('value', 'large');
    await waitFor(() => editedHtml(5), (h) => h.includes('font-size: large'), 'the size is set');
    await b().$('.text-tools select.font-size-dropdown').selectByAttribute('value', 'medium');
    await waitFor(() => editedHtml(5), (h) => !h.includes('font-size'), 'medium removes the size declaration');
    await leaveField();

    const saved = await waitFor(
      () => readNote(app!, note.path),
      (n) => String(n.blocks[2]?.content).includes('Arial') && String((n.blocks[1]?.children as { content: string }[])?.[0]?.content).includes('document-color'),
      'the note is saved',
    );
    const theoremText = String((saved.blocks[0].children as { content: string }[])[0].content);
    expect(theoremText).toContain('color: var(--theorem-color)');
    expect(String(saved.blocks[2].content)).not.toContain('gradient');
    expect(saved.settings.customColors?.custom1).toBe('#3b82f6');

    // The stored variable follows the skin: the text's colour is the skin's theorem colour, before and after a change.
    const shown = () =>
      b().execute(() => {
        const span = document.querySelector('#block-2 .box-content span[style*="--theorem-color"]') as HTMLElement | null;
        const theorem = document.querySelector('#block-1 > .block') as HTMLElement;
        return span ? [getComputedStyle(span).color, getComputedStyle(theorem).color] : null;
      });
    const before = await waitFor(shown, (c) => c !== null && c[0] === c[1], 'the text shows the theorem colour');
    await b().$('.toolbar-tab=Format').click();
    await b().$('.skin-item=Pop').click();
    await waitFor(shown, (c) => c !== null && c[0] === c[1] && c[0] !== before![0], 'the text changes colour with the skin');
  });
});
