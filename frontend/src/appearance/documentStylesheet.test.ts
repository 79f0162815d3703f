import { describe, expect, it } from 'vitest';
import { DOCUMENT_STYLESHEET } from './documentStylesheet';

// Selectors of every rule outside @font-face and @media blocks.
function selectors(css: string): string[] {
  const withoutComments = css.replace(/\/\*[\s\S]*?\*\//g, '');
  return [...withoutComments.matchAll(/(^|})\s*([^{}@]+?)\s*\{/g)].flatMap((m) => m[2].split(',').map((s) => s.trim()));
}

describe('the note stylesheet', () => {
  it('switches the look only through the root attributes: base is pop, formal redefines, three fonts', () => {
    expect(DOCUMENT_STYLESHEET).not.toContain('data-skin="pop"');
    for (const [font, stack] of [
      ['sans', '"Noto Sans TC", "Noto Sans CJK TC", system-ui, sans-serif'],
      ['serif', '"Cambria Math", "Georgia", "Times New Roman", serif'],
      ['latex', '"CMU Serif", "Georgia", "Times New Roman", serif'],
    ]) {
      expect(DOCUMENT_STYLESHEET).toContain(`:root[data-font="${font}"] { --font-body: ${stack}; }`);
    }
    expect(DOCUMENT_STYLESHEET).toMatch(/:root\[data-skin="formal"\] \{[^}]*--document-color: #333333;/);
  });

  it('declares the four CMU Serif faces from the application font files', () => {
    for (const face of ['500-roman', '500-italic', '700-roman', '700-italic']) {
      expect(DOCUMENT_STYLESHEET).toContain(`url("fonts/cmu-serif-${face}.woff2")`);
    }
  });

  it('styles elements only inside notes, never the dashboard or dialogs', () => {
    const elementRules = selectors(DOCUMENT_STYLESHEET).filter((s) => /(^|\s)(h[1-6]|blockquote|code|ul|ol|li)\b/.test(s));
    expect(elementRules.length).toBeGreaterThan(5);
    for (const selector of elementRules) expect(selector).toMatch(/\.note-container /);
  });
});
