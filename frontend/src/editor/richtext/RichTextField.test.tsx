import { $createTextNode, $getRoot, $getSelection, $isElementNode, $isRangeSelection, type LexicalEditor } from 'lexical';
import { act, useEffect, useState } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, describe, expect, it, vi, type Mock } from "vitest";
import { EditorContextProvider, useEditorContext, type EditorContextValue } from '../context/EditorContext';
import { useWarning, WarningProvider, type WarningChannel } from '../context/WarningChannel';
import { BlockOpsProvider, usePendingEdits } from '../context/BlockOpsContext';
import type { PendingEdits } from '../context/pendingEdits';
import { FIELD_WRITE_PAUSE_MS } from './plugins/FieldChangePlugin';
import { RichTextField } from './RichTextField';
import { $computeActiveFormats } from './activeFormats';
import { formatAlign } from './blockCommands';
import { formatText } from './textCommands';
import { placeCaret } from './testing/selection';

const typesetFailure = vi.hoisted(() => ({ message: null as string | null }));
vi.mock('../../math/typesetMath', async (original) => {
  const real = await original<typeof import('../../math/typesetMath')>();
  return {
    ...real,
    typesetField: (element: Element) => {
      if (typesetFailure.message !== null) throw new Error(typesetFailure.message);
      real.typesetField(element);
    },
  };
});

beforeAll(() => {
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
  // jsdom does no layout; the framework measures the caret when it scrolls it into view.
  Range.prototype.getBoundingClientRect ??= () => new DOMRect();
  Range.prototype.getClientRects ??= () => [] as unknown as DOMRectList;
});

let root: Root | null = null;
let host: HTMLElement | null = null;
afterEach(() => {
  act(() => root?.unmount());
  host?.remove();
  root = null;
  typesetFailure.message = null;
  vi.restoreAllMocks();
});

interface Probe {
  context: EditorContextValue;
  warnings: WarningChannel;
  setValue: (value: string) => void;
  onChange: Mock<(html: string) => void>;
  onEditStateChange: Mock<(editing: boolean) => void>;
  pendingEdits: PendingEdits | null;
}

function mount(initial: string, heading = 'paragraph', inPage = false): Probe {
  const probe = { onChange: vi.fn(), onEditStateChange: vi.fn() } as unknown as Probe;
  function Harness() {
    const [value, setValue] = useState(initial);
    probe.context = useEditorContext();
    probe.warnings = useWarning();
    probe.pendingEdits = usePendingEdits();
    useEffect(() => {
      probe.setValue = setValue;
    });
    return (
      <RichTextField
        value={value}
        heading={heading}
        blockId={7}
        parentId={3}
        blockType="theorem"
        onChange={(html) => {
          probe.onChange(html);
          setValue(html);
        }}
        onEditStateChange={probe.onEditStateChange}
      />
    );
  }
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  act(() =>
    root!.render(
      <WarningProvider>
        <EditorContextProvider>
          {inPage ? (
            <BlockOpsProvider>
              <Harness />
            </BlockOpsProvider>
          ) : (
            <Harness />
          )}
        </EditorContextProvider>
      </WarningProvider>,
    ),
  );
  return probe;
}

const surface = () => host!.querySelector('.box-content') as HTMLElement;

function enterEditMode() {
  act(() => {
    surface().dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
  });
}

describe('view mode', () => {
  it.each([
    ['', true],
    ['<p><br></p>', true],
    ['<p>   </p>', true],
    ['<p><img src="data:image/png;base64,AAAA"></p>', false],
    ['<p>text</p>', false],
    // what sanitising removes is not content: the field must not show an empty box
    ['<iframe src="https://example.org"></iframe>', true],
    ['<script>window.ran = 1</script>', true],
    ['<unknown-element></unknown-element>', true],
  ])('%j shows the hint: %s', (value, hint) => {
    mount(value);
    const shown = host!.querySelector('.empty-hint');
    expect(shown?.textContent ?? null).toBe(hint ? 'Edit your text...' : null);
    if (value.includes('<img')) expect(host!.querySelector('img')).not.toBeNull();
  });

  it('removes scripts, handlers and script addresses and typesets the mathematics', () => {
    mount('<p onclick="x()">a <a href="javascript:alert(1)">l</a><script>window.__ran=1</script> $x^2$ <a href="https://e.org" target="_blank">m</a></p>');
    const html = surface().innerHTML;
    expect(html).not.toMatch(/script|onclick|javascript/);
    expect(surface().querySelector('a[href="https://e.org"]')!.getAttribute('target')).toBe('_blank');
    expect(surface().querySelector('.katex annotation')!.textContent).toBe('x^2');
  });

  it('typesets again after the value changes', () => {
    const probe = mount('<p>$a$</p>');
    act(() => probe.setValue('<p>$b$ and $c$</p>'));
    expect([...surface().querySelectorAll('.katex annotation')].map((a) => a.textContent)).toEqual(['b', 'c']);
  });
});

describe('edit mode', () => {
  it('publishes the formats at the caret as the caret, its format and the elements around it change, and keeps them while typing', async () => {
    const probe = mount('<p>plain <b>bold</b> <a href="https://e.org">link</a></p><p>next</p>');
    enterEditMode();
    const editor = probe.context.activeEditor as LexicalEditor;
    const formats = () => probe.context.activeFormats;
    // What the formats are now, computed afresh: what is published must never lag behind it.
    const fresh = () => editor.getEditorState().read(() => $computeActiveFormats('paragraph'));
    const step = async (change: () => void) => {
      await act(async () => change());
      expect(formats()).toEqual(fresh());
    };
    const append = (text: string) =>
      step(() =>
        editor.update(
          () => {
            const selection = $getSelection();
            if ($isRangeSelection(selection)) selection.insertText(text);
          },
          { discrete: true },
        ),
      );
    await step(() => placeCaret(editor, 'plain', 2));
    await step(() => placeCaret(editor, 'link', 2));
    expect(formats().link).toBe(true);
    await step(() => placeCaret(editor, 'bold', 2));
    await step(() => placeCaret(editor, 'plain', 2));
    expect(formats()).toMatchObject({ link: false, align: 'left' });
    // The caret stays; the format it will type with changes.
    await step(() => formatText(editor, 'italic'));
    await append('x');
    // The caret stays; the paragraph around it changes.
    await step(() => formatAlign(editor, 'center'));
    expect(formats().align).toBe('center');
    await append('y');
    await step(() => placeCaret(editor, 'next', 0));
    expect(formats().align).toBe('left');
  });

  it('enters on a double-click, activates its editor and writes changes back', async () => {
    const probe = mount('<p>hello</p>');
    const outer = vi.fn();
    document.body.addEventListener('dblclick', outer);
    enterEditMode();
    document.body.removeEventListener('dblclick', outer);
    expect(outer).not.toHaveBeenCalled();
    expect(probe.onEditStateChange).toHaveBeenLastCalledWith(true);
    const editor = probe.context.activeEditor as LexicalEditor;
    expect(editor).not.toBeNull();
    expect(probe.context).toMatchObject({ activeBlockId: 7, activeBlockParentId: 3, activeBlockType: 'theorem' });
    expect(probe.context.textHistory).toMatchObject({ canUndo: false, canRedo: false });
    await act(async () => {}); // the focus update that entering makes
    expect(probe.onChange).not.toHaveBeenCalled();

    await act(async () => {
      editor.update(() => {
        const p = $getRoot().getFirstChild();
        if ($isElementNode(p)) p.append($createTextNode(' world'));
      }, { discrete: true });
    });
    // Written back once the typing pauses, not with the keystroke.
    expect(probe.onChange).not.toHaveBeenCalled();
    await vi.waitFor(() => expect(probe.onChange).toHaveBeenLastCalledWith('<p><span style="white-space: pre-wrap; ">hello world</span></p>'));
    expect(probe.onChange).toHaveBeenCalledTimes(1);
    expect(probe.context.textHistory?.canUndo).toBe(true);
  });

  it('writes a pending change at once when edit mode ends before the typing pauses', async () => {
    const probe = mount('<p>hello</p>');
    enterEditMode();
    const editor = probe.context.activeEditor as LexicalEditor;
    await act(async () => {
      editor.update(() => {
        const p = $getRoot().getFirstChild();
        if ($isElementNode(p)) p.append($createTextNode('!'));
      }, { discrete: true });
      document.body.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    });
    expect(probe.onChange).toHaveBeenCalledTimes(1);
    expect(probe.onChange).toHaveBeenLastCalledWith('<p><span style="white-space: pre-wrap; ">hello!</span></p>');
  });

  it('keeps typed text pending in the page until the typing pauses or a reader flushes it', async () => {
    vi.useFakeTimers();
    const probe = mount('<p>hello</p>', 'paragraph', true);
    enterEditMode();
    const editor = probe.context.activeEditor as LexicalEditor;
    const type = (text: string) =>
      act(async () => {
        editor.update(() => {
          const p = $getRoot().getFirstChild();
          if ($isElementNode(p)) p.append($createTextNode(text));
        }, { discrete: true });
      });
    await type('!');
    await act(() => vi.advanceTimersByTimeAsync(FIELD_WRITE_PAUSE_MS - 50));
    await type('?');
    await act(() => vi.advanceTimersByTimeAsync(FIELD_WRITE_PAUSE_MS - 50));
    expect(probe.onChange).not.toHaveBeenCalled();
    expect(probe.pendingEdits!.isPending()).toBe(true);
    act(() => probe.pendingEdits!.flush());
    expect(probe.onChange).toHaveBeenCalledTimes(1);
    expect(probe.onChange).toHaveBeenLastCalledWith('<p><span style="white-space: pre-wrap; ">hello!?</span></p>');
    expect(probe.pendingEdits!.isPending()).toBe(false);

    await type('.');
    await act(() => vi.advanceTimersByTimeAsync(FIELD_WRITE_PAUSE_MS));
    expect(probe.onChange).toHaveBeenCalledTimes(2);
    expect(probe.pendingEdits!.isPending()).toBe(false);
    vi.useRealTimers();
  });

  it('creates the editor afresh when the value changes from outside', async () => {
    const probe = mount('<p>one</p>');
    enterEditMode();
    const first = probe.context.activeEditor;
    await act(async () => probe.setValue('<p>two</p>'));
    const second = probe.context.activeEditor as LexicalEditor;
    expect(second).not.toBe(first);
    expect(second.getEditorState().read(() => $getRoot().getTextContent())).toBe('two');
  });

  it('leaves on a mouse press outside its block and releases the editor', async () => {
    const probe = mount('<p>one</p>');
    enterEditMode();
    await act(async () => {
      document.body.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    });
    expect(probe.onEditStateChange).toHaveBeenLastCalledWith(false);
    expect(probe.context.activeEditor).toBeNull();
    expect(probe.context.textHistory).toBeNull();
    expect(host!.querySelector('[contenteditable]')).toBeNull();
  });

  it('stays on a mouse press on a button elsewhere', async () => {
    const probe = mount('<p>one</p>');
    enterEditMode();
    const button = document.createElement('button');
    document.body.append(button);
    await act(async () => {
      button.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    });
    button.remove();
    expect(probe.onEditStateChange).toHaveBeenLastCalledWith(true);
    expect(probe.context.activeEditor).not.toBeNull();
  });
});

describe('lists and headings', () => {
  const ctrlShift = (key: string, code: string) =>
    new KeyboardEvent('keydown', { key, code, ctrlKey: true, shiftKey: true, bubbles: true, cancelable: true });

  it.each([
    ['a paragraph takes a numbered list', 'paragraph', '&', 'Digit7', '<ol'],
    ['a paragraph takes a bulleted list', 'paragraph', '*', 'Digit8', '<ul'],
    ['a heading refuses a numbered list', 'h2', '&', 'Digit7', null],
    ['a heading refuses a bulleted list', 'h1', '*', 'Digit8', null],
  ])('%s', async (_, heading, key, code, made) => {
    const probe = mount('<p>item</p>', heading);
    enterEditMode();
    const editor = probe.context.activeEditor as LexicalEditor;
    await act(async () => {
      editor.update(() => $getRoot().selectEnd(), { discrete: true });
      editor.getRootElement()!.dispatchEvent(ctrlShift(key, code));
    });
    const html = editor.getRootElement()!.innerHTML;
    if (made) expect(html).toContain(made);
    else expect(html).not.toMatch(/<ol|<ul|<li/);
  });
});

describe('failures', () => {
  it('replaces a field that fails to draw by the error box and warns', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    typesetFailure.message = 'typesetting broke';
    const probe = mount('<p>$x$</p>');
    expect(host!.querySelector('.editor-error-box h4')!.textContent).toBe('Something went wrong.');
    expect(host!.querySelector('.editor-error-box p')!.textContent).toBe('typesetting broke');
    expect(probe.warnings.warning).toMatchObject({ message: 'Editor error: typesetting broke', type: 'error' });
  });
});
