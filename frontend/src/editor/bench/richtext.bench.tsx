// Figures for the rich-text field: the typesetting pass over a field and the
// time from a key event until the field has written its HTML back.
// jsdom does no layout or painting, so these measure the model side only.

import { CONTROLLED_TEXT_INSERTION_COMMAND, KEY_DOWN_COMMAND, type LexicalEditor } from 'lexical';
import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { it } from 'vitest';
import { reportTimes } from '../../../bench/stats';
import { EditorContextProvider, useEditorContext } from '../context/EditorContext';
import { WarningProvider } from '../context/WarningChannel';
import { clearTypesetCache, FIELD_KATEX_OPTIONS, typesetField } from '../../math/typesetMath';
import { RichTextField } from '../richtext/RichTextField';
import { fieldWithFormulas } from './fixtures';

Range.prototype.getBoundingClientRect ??= () => new DOMRect();
Range.prototype.getClientRects ??= () => [] as unknown as DOMRectList;

function timeTypesetting(html: string, runs: number, before: () => void): number[] {
  const samples: number[] = [];
  for (let i = 0; i < runs; i++) {
    before();
    const element = document.createElement('div');
    element.innerHTML = html;
    const start = performance.now();
    typesetField(element);
    samples.push(performance.now() - start);
    if (element.querySelectorAll('.katex').length < 200) throw new Error('not every formula was typeset');
  }
  return samples.slice(5);
}

it('typesets a field holding 200 formulas', () => {
  const html = fieldWithFormulas(200, 12_000, 40);
  reportTimes('typeset field, 200 formulas, first display (jsdom)', timeTypesetting(html, 30, () => clearTypesetCache(FIELD_KATEX_OPTIONS)));
  reportTimes('typeset field, 200 formulas, displayed again (jsdom)', timeTypesetting(html, 30, () => {}));
});

it('answers a keystroke in a field of 5,000 characters with 100 formulas', async () => {
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
  const html = fieldWithFormulas(100, 5_000, 20);
  let written: (() => void) | null = null;
  let editor: LexicalEditor | null = null;
  function Harness() {
    editor = useEditorContext().activeEditor;
    return <RichTextField value={html} onChange={() => written?.()} />;
  }
  const host = document.createElement('div');
  document.body.append(host);
  const root = createRoot(host);
  act(() =>
    root.render(
      <WarningProvider>
        <EditorContextProvider>
          <Harness />
        </EditorContextProvider>
      </WarningProvider>,
    ),
  );
  act(() => {
    host.querySelector('.box-content')!.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
  });
  await act(async () => {});
  const active = editor as LexicalEditor | null;
  if (!active) throw new Error('the field did not enter edit mode');
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = false;

  const samples: number[] = [];
  for (let i = 0; i < 230; i++) {
    const done = new Promise<void>((resolve) => (written = resolve));
    const start = performance.now();
    const event = new KeyboardEvent('keydown', { key: 'a', bubbles: true, cancelable: true });
    // The key handlers run first; the character then arrives as the page's text input would deliver it.
    active.dispatchCommand(KEY_DOWN_COMMAND, event);
    if (!event.defaultPrevented) active.dispatchCommand(CONTROLLED_TEXT_INSERTION_COMMAND, 'a');
    await done;
    samples.push(performance.now() - start);
  }
  reportTimes('keystroke to onChange, 5,000 characters and 100 formulas (model side, jsdom)', samples.slice(30));
  act(() => root.unmount());
  host.remove();
});
