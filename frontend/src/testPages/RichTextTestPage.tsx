// One rich-text field for the end-to-end tests, started with the HTML in the
// route's "value" parameter. Also offers the typesetting pass to the
// in-WebKit benchmark as `window.typesetBench`.

import { useEffect } from 'react';
import { useSearchParams } from 'react-router';
import { fieldWithFormulas } from '../editor/bench/fixtures';
import { clearTypesetCache, FIELD_KATEX_OPTIONS, typesetField } from '../math/typesetMath';
import { RichTextPlayground } from './RichTextPlayground';

const typesetBench = {
  typesetField,
  fieldWithFormulas,
  forget: () => clearTypesetCache(FIELD_KATEX_OPTIONS),
};

export default function RichTextTestPage() {
  const [params] = useSearchParams();
  useEffect(() => {
    const win = window as unknown as { typesetBench?: typeof typesetBench };
    win.typesetBench = typesetBench;
    return () => void delete win.typesetBench;
  }, []);
  const initialValue = params.get('value') ?? '';
  // A new value starts a fresh field rather than being ignored by the one on screen.
  return <RichTextPlayground key={initialValue} initialValue={initialValue} />;
}
