// End-to-end tests of one rich-text field in the application, on its
// automation-only "#/test/richtext" route.
import { strict as assert } from 'node:assert';
import { afterAll, beforeAll, describe, it } from 'vitest';
import { Key } from 'webdriverio';
import { launchApp, type RunningApp } from './harness';
import { brokenImageReported } from './pageSignals';
import { openRichTextPage } from './richTextPage';
import { doubleClickToEdit } from './editMode';

let app: RunningApp;
let browser: WebdriverIO.Browser;

beforeAll(async () => {
  app = await launchApp();
  browser = app.browser;
});
afterAll(async () => {
  await app?.close();
});

const open = (value = '') => openRichTextPage(browser, value);

async function edit() {
  await doubleClickToEdit(browser, '.rich-text-field .box-content', '.rich-text-field [contenteditable="true"]');
  // Edit mode puts the caret into the field.
  await browser.waitUntil(
    () =>
      browser.execute(() => {
        const root = document.querySelector('.rich-text-field [contenteditable="true"]');
        const anchor = window.getSelection()?.anchorNode;
        return !!root && document.activeElement === root && !!anchor && root.contains(anchor);
      }),
    { timeout: 5000, timeoutMsg: 'the field took the focus and the caret' },
  );
}

/** Types text one key at a time: the driver drops the second of two equal keys sent together. */
async function type(text: string) {
  for (const ch of text) await browser.keys(ch);
}

const stored = () => browser.$('.playground-html').getText();
const editing = async () => (await browser.$('.playground-editing').getText()) === 'true';

async function storedBecomes(check: (html: string) => boolean, message: string) {
  await browser.waitUntil(async () => check(await stored()), { timeout: 3000, timeoutMsg: `${message}; stored: ${await stored()}` });
}

/** Moves the caret to the very start of the field. */
async function caretToStart() {
  await browser.execute(() => {
    const root = document.querySelector('.rich-text-field [contenteditable="true"]')!;
    const first = document.createTreeWalker(root, NodeFilter.SHOW_TEXT).nextNode()!;
    const range = document.createRange();
    range.setStart(first, 0);
    range.collapse(true);
    const selection = window.getSelection()!;
    selection.removeAllRanges();
    selection.addRange(range);
  });
  // The editor reads the new selection from the page's selection events.
  await browser.waitUntil(
    () =>
      browser.execute(() => {
        type Point = { key: string; offset: number };
        type Editor = {
          getEditorState(): { _selection: { anchor?: Point; focus?: Point } | null };
          getElementByKey(key: string): HTMLElement | null;
        };
        const root = document.querySelector('.rich-text-field [contenteditable="true"]') as HTMLElement & { __lexicalEditor?: Editor };
        const editor = root?.__lexicalEditor;
        const { anchor, focus } = editor?.getEditorState()._selection ?? {};
        if (!editor || !anchor || !focus || anchor.offset !== 0 || focus.key !== anchor.key || focus.offset !== 0) return false;
        const first = document.createTreeWalker(root, NodeFilter.SHOW_TEXT).nextNode();
        return !!first && !!editor.getElementByKey(anchor.key)?.contains(first);
      }),
    { timeout: 3000, timeoutMsg: 'the editor took the caret at the start' },
  );
}

describe('rich-text field', () => {
  it('shows the hint when empty, and enters edit mode on a double-click', async () => {
    await open('');
    assert.equal(await browser.$('.empty-hint').getText(), 'Edit your text...');
    await edit();
    assert.equal(await editing(), true);
    await type('Hi there');
    await storedBecomes((html) => html.includes('Hi there'), 'typed text is written back');
    assert.match(await stored(), /^<p>/);
  });

  it('toggles bold, italic and underline with Ctrl+B, Ctrl+I and Ctrl+U', async () => {
    await open('<p>word</p>');
    await edit();
    await browser.keys([Key.Ctrl, 'a']);
    await browser.keys([Key.Ctrl, 'b']);
    await storedBecomes((h) => h.includes('<strong'), 'bold');
    await browser.keys([Key.Ctrl, 'i']);
    await storedBecomes((h) => h.includes('<em>') && h.includes('<strong'), 'italic');
    await browser.keys([Key.Ctrl, 'u']);
    await storedBecomes((h) => /<u style="white-space: pre-wrap; "><strong><em><span>word<\/span><\/em><\/strong><\/u>/.test(h), 'underline outermost');
    await browser.keys([Key.Ctrl, 'b']);
    await storedBecomes((h) => !h.includes('<strong'), 'bold off again');
  });

  it('makes an ordered list with Ctrl+Shift+7 and takes it out again', async () => {
    await open('<p>item</p>');
    await edit();
    await browser.keys([Key.Ctrl, Key.Shift, '7']);
    await storedBecomes((h) => h.startsWith('<ol') && h.includes('item'), 'ordered list');
    await browser.keys([Key.Ctrl, Key.Shift, '7']);
    await storedBecomes((h) => !h.includes('<ol') && h.startsWith('<p') && h.includes('item'), 'back to a paragraph');
  });

  it('indents with Tab at the start of a paragraph and inserts a tab in the middle', async () => {
    await open('<p>abcd</p>');
    await edit();
    await caretToStart();
    await browser.keys(Key.Tab);
    await storedBecomes((h) => h.includes('padding-inline-start: 40px'), 'indented');
    await browser.keys(Key.ArrowRight);
    await browser.keys(Key.ArrowRight);
    await browser.keys(Key.Tab);
    const fieldText = () => browser.execute(() => document.querySelector('.rich-text-field [contenteditable]')!.textContent ?? '');
    await browser.waitUntil(async () => (await fieldText()).includes('\t'), { timeout: 3000, timeoutMsg: 'tab character' });
    assert.equal(await fieldText(), 'ab\tcd');
    assert.equal((await stored()).match(/padding-inline-start/g)?.length, 1, 'no further indentation');
    assert.ok(await editing(), 'Tab keeps the focus in the field');
  });

  it('splits off an indented paragraph on Tab after Shift+Enter', async () => {
    await open('<p>first</p>');
    await edit();
    await browser.keys([Key.Shift, Key.Enter]);
    await browser.keys(Key.Shift); // release
    await storedBecomes((h) => h.includes('<br>'), 'line break');
    await browser.keys(Key.Tab);
    await type('second');
    await storedBecomes((h) => /^<p><span[^>]*>first<\/span><\/p><p [^>]*padding-inline-start: 40px;[^>]*><span[^>]*>second<\/span><\/p>$/.test(h), 'indented paragraph without the break');
  });

  it('applies a heading to the whole field and keeps Enter in that heading', async () => {
    await open('<p>one</p><p>two</p>');
    await edit();
    await browser.$('.playground-heading').selectByAttribute('value', 'h2');
    await browser.execute(() => (document.querySelector('.rich-text-field [contenteditable]') as HTMLElement).focus());
    await storedBecomes((h) => (h.match(/<h2/g) ?? []).length === 2 && !h.includes('<p'), 'both paragraphs are headings');
    await browser.keys([Key.Enter]);
    await type('three');
    await storedBecomes((h) => (h.match(/<h2/g) ?? []).length === 3 && h.includes('three'), 'Enter made another heading');
    await browser.$('.playground-heading').selectByAttribute('value', 'paragraph');
    await storedBecomes((h) => !h.includes('<h2') && (h.match(/<p/g) ?? []).length === 3, 'back to paragraphs');
  });

  it('undoes the last text step with Ctrl+Z', async () => {
    await open('<p>base</p>');
    await edit();
    await type(' one');
    await storedBecomes((h) => h.includes('base one'), 'first step typed');
    // The field merges edits less than 1000 ms apart into one step: let the
    // page's own clock pass that window before the second step.
    const written = await browser.execute(() => Date.now());
    await browser.waitUntil(() => browser.execute((since: number) => Date.now() > since + 1000, written), {
      timeout: 5000,
      interval: 100,
      timeoutMsg: 'the merge window passed',
    });
    await type(' two');
    await storedBecomes((h) => h.includes('base one two'), 'typed');
    await browser.keys([Key.Ctrl, 'z']);
    await storedBecomes((h) => h.includes('base one<') && !h.includes('two'), 'second step undone');
    await browser.keys([Key.Ctrl, 'z']);
    await storedBecomes((h) => h.includes('>base<'), 'first step undone');
    await browser.keys([Key.Ctrl, 'y']);
    await storedBecomes((h) => h.includes('base one<'), 'redone');
  });

  it('links the selection from the link editor on Enter and closes it on Escape', async () => {
    await open('<p>docs</p>');
    await edit();
    await browser.keys([Key.Ctrl, 'a']);
    await browser.keys([Key.Ctrl, 'k']);
    const input = browser.$('.floating-link-editor input');
    await input.waitForDisplayed({ timeout: 3000 });
    assert.ok(await input.isFocused(), 'the address input takes the focus');
    assert.match((await input.getAttribute('placeholder')) ?? '', /^Your link here, e\.g\. /);
    await type('  docs/intro  ');
    await browser.keys(Key.Enter);
    await storedBecomes((h) => h.includes('<a href="docs/intro" target="_blank" rel="noopener noreferrer">'), 'link applied');
    assert.equal(await browser.$('.floating-link-editor').isExisting(), false);
    assert.ok(await editing());

    await browser.keys([Key.Ctrl, 'a']);
    await browser.keys([Key.Ctrl, 'k']);
    await browser.$('.floating-link-editor input').waitForDisplayed({ timeout: 3000 });
    assert.equal(await browser.$('.floating-link-editor input').getValue(), 'docs/intro');
    await type('ftp://x');
    await browser.keys(Key.Escape);
    await browser.$('.floating-link-editor').waitForExist({ reverse: true, timeout: 3000 });
    assert.ok((await stored()).includes('href="docs/intro"'), 'Escape changes nothing');
  });

  it('shows the formula at the caret above it and hides it on Escape', async () => {
    await open('<p>see </p>');
    await edit();
    await type('$x^2$');
    const box = browser.$('.latex-preview-box');
    await box.waitForDisplayed({ timeout: 3000 });
    assert.ok(await box.$('.katex').isExisting());
    const boxRect = await browser.execute(() => document.querySelector('.latex-preview-box')!.getBoundingClientRect().bottom);
    const textRect = await browser.execute(() => document.querySelector('.rich-text-field [contenteditable]')!.getBoundingClientRect().bottom);
    assert.ok(boxRect <= textRect, 'the preview sits above the formula');
    await browser.keys(Key.Escape);
    await box.waitForExist({ reverse: true, timeout: 3000 });
    assert.ok(await editing(), 'the first Escape only hides the preview');
    await type(' and $y$');
    await browser.$('.latex-preview-box').waitForDisplayed({ timeout: 3000 });
    await browser.keys(Key.Escape);
    await browser.keys(Key.Escape);
    await browser.waitUntil(async () => !(await editing()), { timeout: 3000, timeoutMsg: 'second Escape leaves edit mode' });
    assert.equal(await browser.$$('.rich-text-field .katex').length, 2, 'view mode typesets both formulas');
  });

  it('runs nothing from a pasted image with an onerror handler, in either mode', async () => {
    await open('<p>text</p>');
    await edit();
    await browser.execute(() => {
      const root = document.querySelector('.rich-text-field [contenteditable]')!;
      const data = new DataTransfer();
      data.setData('text/html', '<p>pasted<img src=x onerror="window.__ran = (window.__ran || 0) + 1"></p>');
      data.setData('text/plain', 'pasted');
      root.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    });
    await storedBecomes((h) => h.includes('pasted'), 'pasted text');
    await browser.$('.playground-outside').click();
    await browser.waitUntil(async () => !(await editing()), { timeout: 3000, timeoutMsg: 'click outside leaves edit mode' });
    await brokenImageReported(browser);
    assert.equal(await browser.execute(() => (window as unknown as { __ran?: number }).__ran ?? 0), 0);
    assert.ok(!(await stored()).includes('<img'));

    await open('<p>shown<img src=x onerror="window.__ran = 1"></p>');
    await browser.$('.rich-text-field img').waitForExist({ timeout: 3000 });
    await brokenImageReported(browser);
    assert.equal(await browser.execute(() => (window as unknown as { __ran?: number }).__ran ?? 0), 0);
    assert.ok(await browser.$('.rich-text-field img').isExisting(), 'the image itself is shown');
  });
});
