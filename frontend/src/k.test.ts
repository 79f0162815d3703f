import { it } from 'vitest';
import { createFieldEditor } from './editor/richtext/testing/headlessEditor';
it('x', () => {
  for (const h of ['<p>Hello <b>bold</b> <span style="color: red; white-space: pre">red</span></p>',
    '<p style="text-align: center; padding-inline-start: 40px">c <a href="https://x.org">link</a></p><h2>Head</h2><ul><li>one</li><li>two</li></ul><blockquote>q</blockquote><p><br></p>',
    '', 'bare text', '<p>a<br>b</p>']) {
    const t = createFieldEditor(h);
    console.log(JSON.stringify(h), '\n  =>', t.html());
    const again = createFieldEditor(t.html());
    console.log('  again same:', again.html() === t.html());
  }
});
