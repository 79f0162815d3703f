import { afterEach, describe, expect, it } from 'vitest';
import { previewWarmUp } from './previewWarmUp';

/** A stand-in for the page's font set: KaTeX's faces and the interface's, recording which were asked for. */
function fakeFonts(families: string[]) {
  const asked: string[] = [];
  const faces = families.map((family) => ({
    family,
    load: () => {
      asked.push(family);
      return Promise.resolve();
    },
  }));
  Object.defineProperty(document, 'fonts', { configurable: true, value: faces });
  return asked;
}

afterEach(() => {
  delete (document as { fonts?: unknown }).fonts;
});

describe('preview warm-up', () => {
  it('asks for every KaTeX face, a few per step, and for no other face', () => {
    const katexFaces = Array.from({ length: 12 }, (_, i) => `KaTeX_Face${i}`);
    const asked = fakeFonts(['Inter', ...katexFaces, '"KaTeX_SansSerif"']);
    const steps = previewWarmUp();
    const perStep = steps.map((step) => {
      const before = asked.length;
      step();
      return asked.length - before;
    });
    expect(asked.sort()).toEqual([...katexFaces, '"KaTeX_SansSerif"'].sort());
    // The faces come first, in several steps, so no step has them all arrive at once.
    const loading = perStep.filter((count) => count > 0);
    expect(loading.length).toBeGreaterThan(1);
    expect(perStep.slice(0, loading.length).every((count) => count > 0)).toBe(true);
  });

  it('runs the typesetting code without touching the page', () => {
    fakeFonts([]);
    const before = document.body.innerHTML;
    const steps = previewWarmUp();
    expect(steps.length).toBeGreaterThan(0);
    for (const step of steps) step();
    expect(document.body.innerHTML).toBe(before);
  });
});
