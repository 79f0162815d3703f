import { $getRoot, $getSelection, $isRangeSelection, $setSelection, $createLineBreakNode, $createTextNode, $createParagraphNode } from 'lexical';
import { afterEach, describe, expect, it } from 'vitest';
import { DEFAULT_ACTIVE_FORMATS } from '../context/EditorContext';
import { $computeActiveFormats } from './activeFormats';
import { parseDeclarations } from './cssDeclarations';
import { getFontOptions } from './fonts';
import { linkAddress } from './linkAddress';
import { applyLink, formatAlign, formatList, getCurrentLink, getSelectedListType, toggleQuote } from './commands';
import { applyColor, applyFontFamily, applyFontSize, applyGradient } from './styleCommands';
import { $splitAfterLineBreak, $tabAction } from './tabKey';
import { disposeFieldEditors, field, type TestEditor } from './testing/headlessEditor';
import { placeCaret, selectText, settle } from './testing/selection';
import { formatText } from './textCommands';

afterEach(disposeFieldEditors);
const formats = (t: TestEditor, heading = 'paragraph') => t.editor.getEditorState().read(() => $computeActiveFormats(heading));
const body = (html: string) => new DOMParser().parseFromString(html, 'text/html').body;

describe('link addresses', () => {
  it.each([
    ['  docs/intro  ', 'docs/intro'],
    ['https://example.org/a?b=1', 'https://example.org/a?b=1'],
    ['HTTP://EXAMPLE.ORG', 'HTTP://EXAMPLE.ORG'],
    ['mailto:a@example.org', 'mailto:a@example.org'],
    ['sms:+123', 'sms:+123'],
    ['tel:+123', 'tel:+123'],
    ['ftp://example.org', 'about:blank'],
    ['javascript:alert(1)', 'about:blank'],
    ['java\tscript:alert(1)', 'about:blank'],
    ['data:text/html,x', 'about:blank'],
    ['#section', '#section'],
    ['example.org', 'example.org'],
  ])('%j becomes %j', (address, expected) => {
    expect(linkAddress(address)).toBe(expected);
  });
});

describe('applyLink and getCurrentLink', () => {
  it('links the selection with a trimmed address, target and rel', async () => {
    const t = field('<p>read the docs now</p>');
    selectText(t.editor, 'docs');
    applyLink(t.editor, '  docs/intro  ');
    await settle();
    const a = body(t.html()).querySelector('a')!;
    expect([a.getAttribute('href'), a.target, a.rel, a.textContent]).toEqual(['docs/intro', '_blank', 'noopener noreferrer', 'docs']);
    selectText(t.editor, 'docs');
    expect(getCurrentLink(t.editor)).toBe('docs/intro');
    expect(formats(t).link).toBe(true);
  });

  it('stores a disallowed scheme as about:blank', async () => {
    const t = field('<p>x</p>');
    selectText(t.editor, 'x');
    applyLink(t.editor, 'ftp://example.org');
    await settle();
    expect(body(t.html()).querySelector('a')!.getAttribute('href')).toBe('about:blank');
  });

  it('removes links for a blank address', async () => {
    const t = field('<p><a href="https://example.org">x</a> y</p>');
    selectText(t.editor, 'x');
    applyLink(t.editor, '   ');
    await settle();
    expect(t.html()).not.toContain('<a');
    expect(getCurrentLink(t.editor)).toBe('');
  });

  it('does nothing without an editor', () => {
    expect(() => applyLink(null, 'x')).not.toThrow();
    expect(getCurrentLink(null)).toBe('');
  });
});

describe('formatList', () => {
  it('makes an ordered list and takes the selected items out of it again, splitting the list', async () => {
    const t = field('<ol><li>a</li><li>b</li><li>c</li></ol>');
    selectText(t.editor, 'b');
    expect(getSelectedListType(t.editor)).toBe('number');
    formatList(t.editor, 'ol');
    await settle();
    expect(body(t.html()).innerHTML.replace(/<span[^>]*>|<\/span>| value="\d"/g, '')).toBe('<ol><li>a</li></ol><p>b</p><ol><li>c</li></ol>');
    expect(formats(t).listType).toBeNull();
  });

  it('switches the kind of list when the selection is in another kind', async () => {
    const t = field('<ul><li>a</li></ul>');
    selectText(t.editor, 'a');
    formatList(t.editor, 'ol');
    await settle();
    expect(getSelectedListType(t.editor)).toBe('number');
    expect(t.html()).toMatch(/^<ol/);
  });

  it('turns paragraphs into a bullet list', async () => {
    const t = field('<p>a</p><p>b</p>');
    selectText(t.editor, 'a', 'b');
    formatList(t.editor, 'ul');
    await settle();
    expect(body(t.html()).querySelectorAll('ul > li')).toHaveLength(2);
    expect(formats(t).listType).toBe('bullet');
  });
});

describe('toggleQuote', () => {
  it('quotes the touched elements and turns all-quote selections back into paragraphs', async () => {
    const t = field('<p>a</p><p>b</p><p>c</p>');
    selectText(t.editor, 'a', 'b');
    toggleQuote(t.editor);
    await settle();
    expect(body(t.html()).innerHTML.replace(/<span[^>]*>|<\/span>/g, '')).toBe('<blockquote>a</blockquote><blockquote>b</blockquote><p>c</p>');
    selectText(t.editor, 'a', 'b');
    expect(formats(t).quote).toBe(true);
    expect(formats(t, 'h1').quote).toBe(false);
    toggleQuote(t.editor);
    await settle();
    expect(body(t.html()).innerHTML.replace(/<span[^>]*>|<\/span>/g, '')).toBe('<p>a</p><p>b</p><p>c</p>');
  });

  it('quotes everything when only some touched elements are quotes', async () => {
    const t = field('<blockquote>a</blockquote><p>b</p>');
    selectText(t.editor, 'a', 'b');
    expect(formats(t).quote).toBe(false);
    toggleQuote(t.editor);
    await settle();
    expect(body(t.html()).querySelectorAll('blockquote')).toHaveLength(2);
  });
});

describe('active formats', () => {
  it('are the initial ones without a selection', () => {
    const t = field('<p>a</p>');
    t.editor.update(() => $setSelection(null), { discrete: true });
    expect(t.editor.getEditorState().read(() => ($getSelection() === null ? $computeActiveFormats('paragraph') : null))).toEqual(DEFAULT_ACTIVE_FORMATS);
  });

  it.each([
    ['one family', '<p><span style="font-family: Arial">a</span><span style="font-family: Arial; color: red">b</span></p>', { fontFamily: 'Arial', fontSize: 'medium', color: 'red' }],
    ['mixed families', '<p><span style="font-family: Arial">a</span><span style="font-family: Georgia">b</span></p>', { fontFamily: null }],
    ['family and none', '<p><span style="font-family: Arial">a</span>b</p>', { fontFamily: null }],
    ['no family', '<p>ab</p>', { fontFamily: '', fontSize: 'medium', color: null }],
    ['one size among unsized', '<p><span style="font-size: large">a</span>b</p>', { fontSize: 'large' }],
    ['two sizes', '<p><span style="font-size: large">a</span><span style="font-size: small">b</span></p>', { fontSize: null }],
    ['one colour', '<p><span style="color: red">a</span>b</p>', { color: 'red' }],
    ['two colours', '<p><span style="color: red">a</span><span style="color: blue">b</span></p>', { color: null }],
    ['gradient text has no colour', '<p><span style="color: transparent; background: linear-gradient(135deg, #f59e0b, #d97706)">a</span>b</p>', { color: null }],
  ])('%s', (_, html, expected) => {
    const t = field(html);
    selectText(t.editor, 'a', 'b');
    expect(formats(t)).toMatchObject(expected);
  });

  it('read bold, alignment and the list at the caret', async () => {
    const t = field('<ul><li style="text-align: center"><b>bold</b></li></ul>');
    placeCaret(t.editor, 'bold', 2);
    expect(formats(t)).toMatchObject({ bold: true, italic: false, align: 'center', listType: 'bullet' });
  });

  it('find the list from the node before a caret at the start of a text node', () => {
    const t = field('<p>plain</p>');
    placeCaret(t.editor, 'plain', 0);
    expect(formats(t).listType).toBeNull();
  });
});

describe('text and style commands', () => {
  it.each(['bold', 'italic', 'underline', 'strikethrough', 'code'] as const)('formatText %s toggles it on the selection', async (f) => {
    const t = field('<p>ab</p>');
    selectText(t.editor, 'ab');
    formatText(t.editor, f);
    await settle();
    expect(formats(t)[f]).toBe(true);
    formatText(t.editor, f);
    await settle();
    expect(formats(t)[f]).toBe(false);
  });

  it('formatAlign sets the alignment of the selected blocks', async () => {
    const t = field('<p>a</p>');
    selectText(t.editor, 'a');
    formatAlign(t.editor, 'right');
    await settle();
    expect(t.html()).toContain('text-align: right');
  });

  it('applyGradient then applyColor leaves only the colour', async () => {
    const t = field('<p>ab</p>');
    selectText(t.editor, 'ab');
    applyGradient(t.editor, 'gradient-gold');
    await settle();
    const style = () => parseDeclarations(body(t.html()).querySelector('span')!.getAttribute('style')!);
    expect(style()).toEqual([
      ['white-space', 'pre-wrap'],
      ['background', 'linear-gradient(135deg, #f59e0b, #d97706)'],
      ['-webkit-background-clip', 'text'],
      ['background-clip', 'text'],
      ['color', 'transparent'],
    ]);
    expect(formats(t).color).toBeNull();
    applyColor(t.editor, '#ef4444');
    await settle();
    expect(style()).toEqual([
      ['white-space', 'pre-wrap'],
      ['color', '#ef4444'],
    ]);
  });

  it('"Default" and "medium" remove the font declarations', async () => {
    const t = field('<p><span style="font-family: Arial; font-size: large">a</span><span style="font-family: Georgia">b</span></p>');
    selectText(t.editor, 'a', 'b');
    applyFontFamily(t.editor, '');
    applyFontSize(t.editor, 'medium');
    await settle();
    expect(t.html()).not.toMatch(/font-family|font-size/);
    applyFontFamily(t.editor, '"Times New Roman"');
    applyFontSize(t.editor, 'x-large');
    await settle();
    expect(formats(t)).toMatchObject({ fontFamily: '"Times New Roman"', fontSize: 'x-large' });
  });

  it('getFontOptions adds a family that is not in the list', () => {
    expect(getFontOptions('Verdana').map((o) => o.label)).toEqual(['Default', 'Arial', 'Times New Roman', 'Courier New', 'Georgia', 'Verdana (not in library)']);
    expect(getFontOptions('Georgia')).toHaveLength(5);
    expect(getFontOptions(null)).toHaveLength(5);
  });
});

describe('Tab', () => {
  const action = (t: TestEditor, shift = false) => t.editor.getEditorState().read(() => $tabAction(shift));

  it.each([
    ['<p>abcd</p>', 'abcd', 0, false, 'indent'],
    ['<p>abcd</p>', 'abcd', 0, true, 'outdent'],
    ['<p>abcd</p>', 'abcd', 2, false, 'tab'],
    ['<p>abcd</p>', 'abcd', 2, true, 'tab'],
    ['<ul><li>item</li></ul>', 'item', 0, false, 'indent'],
    ['<p><b>bo</b>ld</p>', 'ld', 0, false, 'tab'],
    ['<p>a<br>bc</p>', 'bc', 0, false, 'split-after-break'],
    ['<p>a<br>bc</p>', 'bc', 0, true, 'tab'],
  ])('%s at %j+%i (shift %s): %s', (html, text, offset, shift, expected) => {
    const t = field(html);
    placeCaret(t.editor, text, offset);
    expect(action(t, shift)).toBe(expected);
  });

  it('indents a selection spanning blocks', () => {
    const t = field('<p>ab</p><p>cd</p>');
    selectText(t.editor, 'b', 'c');
    expect(action(t)).toBe('indent');
  });

  it('after a line break splits off an indented paragraph and drops the break', () => {
    const t = field('');
    t.editor.update(
      () => {
        const p = $createParagraphNode();
        const after = $createTextNode('second');
        p.append($createTextNode('first'), $createLineBreakNode());
        $getRoot().clear().append(p);
        p.selectEnd();
        expect($isRangeSelection($getSelection())).toBe(true);
        expect($tabAction(false)).toBe('split-after-break');
        $splitAfterLineBreak();
        const selection = $getSelection();
        if ($isRangeSelection(selection)) selection.insertNodes([after]);
      },
      { discrete: true },
    );
    const paragraphs = [...body(t.html()).children];
    expect(paragraphs.map((p) => [p.tagName, p.textContent, (p as HTMLElement).style.paddingInlineStart])).toEqual([
      ['P', 'first', ''],
      ['P', 'second', '40px'],
    ]);
    expect(t.html()).not.toContain('<br>');
  });
});
