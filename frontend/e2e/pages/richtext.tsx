// Test page: one rich-text field in its providers, started with the HTML in
// the page address's "value" parameter. Also offers the typesetting pass to
// the in-browser benchmark.
import { createRoot } from 'react-dom/client';
import { fieldWithFormulas } from '../../src/editor/bench/fixtures';
import { clearTypesetCache, FIELD_KATEX_OPTIONS, typesetField } from '../../src/editor/math/typesetMath';
import { RichTextPlayground } from '../../src/editor/richtext/RichTextPlayground';

(window as unknown as { typesetBench: unknown }).typesetBench = {
  typesetField,
  fieldWithFormulas,
  forget: () => clearTypesetCache(FIELD_KATEX_OPTIONS),
};

const initialValue = new URLSearchParams(location.search).get('value') ?? '';
createRoot(document.getElementById('root')!).render(<RichTextPlayground initialValue={initialValue} />);
