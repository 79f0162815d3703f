import { describe, expect, it } from 'vitest';
import { sanitizePreview, trimPreview } from './previewHtml';

const markup = (fragment: DocumentFragment) => {
  const holder = document.createElement('div');
  holder.append(fragment);
  return holder.innerHTML;
};

const p = (text: string) => `<p>${text}</p>`;
const ten = 'abcdefghij';

describe('trimPreview', () => {
  it.each([
    { name: 'keeps everything within the budget', html: p(ten) + p(ten), chars: 25, kept: p(ten) + p(ten) },
    { name: 'drops the blocks after the ones that reach the budget', html: p(ten) + p(ten) + p(ten) + p(ten), chars: 15, kept: p(ten) + p(ten) },
    { name: 'stops at a block that reaches the budget exactly', html: p(ten) + p(ten) + p(ten), chars: 20, kept: p(ten) + p(ten) },
    { name: 'keeps the first block whole however long it is', html: p(ten.repeat(10)) + p(ten), chars: 15, kept: p(ten.repeat(10)) },
    { name: 'never cuts a formula', html: p('$\\frac{a}{b} + \\sqrt{2}$') + p('$x$'), chars: 5, kept: p('$\\frac{a}{b} + \\sqrt{2}$') },
    { name: 'blocks without text cost nothing', html: '<p><img alt=""></p>' + p(ten) + p(ten), chars: 10, kept: '<p><img alt=""></p>' + p(ten) },
    { name: 'counts text at the top level too', html: `${ten} ${ten}<p>after</p>`, chars: 5, kept: `${ten} ${ten}` },
    { name: 'an empty preview stays empty', html: '', chars: 10, kept: '' },
  ])('$name', ({ html, chars, kept }) => {
    expect(markup(trimPreview(sanitizePreview(html), chars))).toBe(kept);
  });
});
