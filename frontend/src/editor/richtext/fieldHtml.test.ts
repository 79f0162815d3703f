import { $getRoot, $isElementNode, $isTextNode, HISTORY_MERGE_TAG, type TextFormatType } from 'lexical';
import { afterEach, describe, expect, it } from 'vitest';
import { $loadFieldHtml } from './fieldHtml';
import { $createStyledTextNode, $isStyledTextNode } from './StyledTextNode';
import { disposeFieldEditors, field, type TestEditor } from './testing/headlessEditor';

afterEach(disposeFieldEditors);

interface TextInfo {
  type: string;
  text: string;
  style: string;
  formats: string[];
}
const ALL_FORMATS: TextFormatType[] = ['bold', 'italic', 'underline', 'strikethrough', 'code', 'subscript', 'superscript', 'highlight'];
function texts(t: TestEditor): TextInfo[] {
  return t.editor.getEditorState().read(() =>
    $getRoot()
      .getAllTextNodes()
      .map((n) => ({ type: n.getType(), text: n.getTextContent(), style: n.getStyle(), formats: ALL_FORMATS.filter((f) => n.hasFormat(f)) })),
  );
}
function topLevel(t: TestEditor): string[] {
  return t.editor.getEditorState().read(() =>
    $getRoot()
      .getChildren()
      .map((n) => ($isElementNode(n) && n.getType() === 'heading' ? (n as unknown as { getTag(): string }).getTag() : n.getType())),
  );
}

describe('importing HTML', () => {
  it('makes every text node a styled-text node', () => {
    const t = field('<p>plain <b>bold</b></p><ul><li>item</li></ul>');
    expect(texts(t).map((x) => x.type)).toEqual(['styled-text', 'styled-text', 'styled-text']);
  });

  it.each([
    ['span', 'color: red; white-space: pre', 'color: red', []],
    ['strong', 'color: #00f', 'color: #00f', ['bold']],
    ['b', 'font-size: large', 'font-size: large', ['bold']],
    ['em', 'font-family: Georgia', 'font-family: Georgia', ['italic']],
    ['i', 'background: linear-gradient(135deg, #f59e0b, #d97706)', 'background: linear-gradient(135deg, #f59e0b, #d97706)', ['italic']],
    ['u', 'white-space: pre-wrap; color: green', 'color: green', ['underline']],
    ['s', 'color: red', 'color: red', ['strikethrough']],
    ['strike', 'color: red', 'color: red', ['strikethrough']],
    ['sub', 'color: red', 'color: red', ['subscript']],
    ['sup', 'color: red', 'color: red', ['superscript']],
    ['mark', 'color: red', 'color: red', ['highlight']],
    ['code', 'color: red', 'color: red', ['code']],
  ])('<%s style="%s"> gives style %j and formats %j', (tag, style, expectedStyle, formats) => {
    const t = field(`<p><${tag} style="${style}">x</${tag}></p>`);
    expect(texts(t)).toEqual([{ type: 'styled-text', text: 'x', style: expectedStyle, formats }]);
  });

  it('joins the styles of nested elements with "; "', () => {
    const t = field('<p><span style="color: red"><strong style="font-size: large">x</strong></span></p>');
    expect(texts(t)[0]).toMatchObject({ style: 'color: red; font-size: large', formats: ['bold'] });
  });

  it('keeps a format that is wrapped twice', () => {
    const t = field('<p><b style="color: red"><b>x</b></b></p>');
    expect(texts(t)[0].formats).toEqual(['bold']);
  });

  it('imports elements without a text style by the framework rules', () => {
    const t = field('<p><span style="white-space: pre-wrap;">a</span><span style="font-weight: bold">b</span><em>c</em></p>');
    expect(texts(t).map((x) => [x.text, x.style, x.formats])).toEqual([
      ['a', '', []],
      ['b', '', ['bold']],
      ['c', '', ['italic']],
    ]);
  });

  it('drops what the stored form cannot hold, such as images and scripts', () => {
    const t = field('<p>a<img src="x" onerror="window.__ran = 1"><script>window.__ran = 2</script></p>');
    expect(t.html()).toBe('<p><span style="white-space: pre-wrap; ">a</span></p>');
  });
});

describe('exporting text', () => {
  const formats = ['italic', 'bold', 'underline', 'strikethrough', 'code'] as const;
  const tagOf = { italic: 'em', bold: 'strong', underline: 'u', strikethrough: 's', code: 'code' } as const;
  const combinations = Array.from({ length: 32 }, (_, mask) => formats.filter((_, i) => mask & (1 << i)));

  it.each(combinations.map((c) => [c.join('+') || 'none', c]))('%s', (_, combo) => {
    for (const style of ['', 'color: red']) {
      const t = field('');
      t.editor.update(
        () => {
          const node = $createStyledTextNode('x y');
          node.setStyle(style);
          combo.forEach((f) => node.toggleFormat(f));
          const p = $getRoot().getFirstChildOrThrow();
          if ($isElementNode(p)) p.append(node);
        },
        { discrete: true },
      );
      let expected = '<span>x y</span>';
      for (const f of combo) expected = `<${tagOf[f]}>${expected}</${tagOf[f]}>`;
      expected = expected.replace(/^<(\w+)>/, `<$1 style="white-space: pre-wrap; ${style}">`);
      expect(t.html()).toBe(`<p>${expected}</p>`);
      const back = field(t.html());
      expect(texts(back)).toEqual([{ type: 'styled-text', text: 'x y', style, formats: [...combo].sort((a, b) => ALL_FORMATS.indexOf(a) - ALL_FORMATS.indexOf(b)) }]);
    }
  });

  it('draws text with the same style in the editing surface', () => {
    const t = field('<p><span style="color: blue; white-space: normal">a</span></p>');
    const span = t.editor.getRootElement()!.querySelector('span')!;
    expect(span.getAttribute('style')).toBe('white-space: pre-wrap; color: blue;');
  });
});

describe('round trips', () => {
  it.each([
    '<p><span style="white-space: pre-wrap; ">plain</span></p>',
    '<p style="text-align: center;"><span style="white-space: pre-wrap; ">mid</span></p>',
    '<p style="padding-inline-start: 80px;"><span style="white-space: pre-wrap; ">deep</span></p>',
    '<p dir="rtl"><span style="white-space: pre-wrap; ">rtl</span></p>',
    '<blockquote><span style="white-space: pre-wrap; ">q</span></blockquote>',
    '<ol><li><span style="white-space: pre-wrap; ">one</span></li><li><span style="white-space: pre-wrap; ">two</span></li></ol>',
    '<ul><li><span style="white-space: pre-wrap; ">a</span></li></ul>',
    '<p><a href="https://example.org" target="_blank" rel="noopener noreferrer"><span style="white-space: pre-wrap; ">l</span></a></p>',
    '<p><span style="white-space: pre-wrap; ">a</span><br><span style="white-space: pre-wrap; ">b</span></p>',
    '<p><br></p>',
    '<p><strong style="white-space: pre-wrap; color: red; font-family: Georgia;"><em><span>x</span></em></strong></p>',
    '<p><span style="white-space: pre-wrap; ">Price \\$5 and $x^2$</span></p>',
  ])('%s', (html) => {
    const first = field(html);
    const written = first.html();
    expect(field(written).html()).toBe(written);
    // The content survives: text, tags and the declarations in the original.
    expect(new DOMParser().parseFromString(written, 'text/html').body.textContent).toBe(
      new DOMParser().parseFromString(html, 'text/html').body.textContent,
    );
    for (const tag of html.match(/<(\w+)/g) ?? []) expect(written).toContain(tag);
    for (const declaration of html.match(/(text-align|padding-inline-start|color|font-family): [^;"]+/g) ?? [])
      expect(written).toContain(declaration);
  });

  it('keeps a heading field\'s headings', () => {
    const html = '<h2><span style="white-space: pre-wrap; ">Title</span></h2>';
    expect(field(html, 'h2').html()).toBe(html);
  });

  it('begins with "<" whenever the field holds text', () => {
    expect(field('just text').html()).toMatch(/^<p>/);
  });
});

describe('loading a field', () => {
  it.each([
    ['paragraph', '<h1>a</h1><p>b</p><blockquote>c</blockquote>', ['paragraph', 'paragraph', 'quote']],
    ['h2', '<p>a</p><h1>b</h1><h2>c</h2><ul><li>d</li></ul>', ['h2', 'h2', 'h2', 'list']],
    ['h1', '', ['h1']],
  ])('shapes the top level for %s', (heading, html, expected) => {
    expect(topLevel(field(html, heading))).toEqual(expected);
  });

  it('keeps alignment, indentation and direction when shaping', () => {
    const t = field('<p style="text-align: right; padding-inline-start: 40px" dir="rtl">a</p>', 'h3');
    expect(t.html()).toMatch(/^<h3 [^>]*>/);
    expect(t.html()).toContain('text-align: right');
    expect(t.html()).toContain('padding-inline-start: 40px');
    expect(t.html()).toContain('dir="rtl"');
  });

  it('puts the caret after the last node and carries its style', () => {
    const t = field('<p>a</p><p><b style="color: red">end</b></p>');
    const state = t.editor.getEditorState().read(() => {
      const selection = t.editor.getEditorState()._selection as import('lexical').RangeSelection;
      const node = selection.anchor.getNode();
      return { text: node.getTextContent(), offset: selection.anchor.offset, style: selection.style, bold: selection.hasFormat('bold') };
    });
    expect(state).toEqual({ text: 'end', offset: 3, style: 'color: red', bold: true });
  });

  it('replaces earlier content when loading again', () => {
    const t = field('<p>old</p>');
    t.editor.update(() => $loadFieldHtml(t.editor, '<p>new</p>', 'paragraph'), { discrete: true, tag: HISTORY_MERGE_TAG });
    expect(texts(t).map((x) => x.text)).toEqual(['new']);
    expect(t.editor.getEditorState().read(() => $getRoot().getAllTextNodes().every((n) => $isTextNode(n) && $isStyledTextNode(n)))).toBe(true);
  });
});

describe('styled text as plain text', () => {
  it('merges adjacent text of the same format and style, and keeps different styles apart', () => {
    const t = field('<p>a</p>');
    t.editor.update(
      () => {
        const p = $getRoot().getFirstChildOrThrow();
        const red = $createStyledTextNode('c');
        red.setStyle('color: red');
        if ($isElementNode(p)) p.append($createStyledTextNode('b'), red);
      },
      { discrete: true },
    );
    expect(texts(t).map((x) => [x.text, x.style])).toEqual([
      ['ab', ''],
      ['c', 'color: red'],
    ]);
  });
});
