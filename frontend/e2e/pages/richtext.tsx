// Test page: one rich-text field in its providers, started with the HTML in
// the page address's "value" parameter.
import { createRoot } from 'react-dom/client';
import { RichTextPlayground } from '../../src/editor/richtext/RichTextPlayground';

const initialValue = new URLSearchParams(location.search).get('value') ?? '';
createRoot(document.getElementById('root')!).render(<RichTextPlayground initialValue={initialValue} />);
