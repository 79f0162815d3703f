// What the first previews would otherwise pay for in one piece, done ahead of
// them in small pieces of queued work. KaTeX's faces are loaded, a few at a
// time: in WebKit each face that arrives has the whole page restyled and laid
// out again, which is cheap while no preview is shown and costs about as
// much as laying out every preview once they are. Meanwhile the cleaning and
// typesetting code runs on growing samples in a detached element (never laid
// out, never shown): the first runs, which compile that code, are slow.

import { sanitizePreview } from './previewHtml';
import { typesetPreview } from './typesetPreview';

/** Faces asked for in one step; the queue waits for them before the next, so a few arrive at a time. */
const FACES_PER_STEP = 5;

const SAMPLES = [
  '<p>$x$</p>',
  '<p>$x^2_1 + y$</p>',
  '<p>$\\frac{a}{b} = \\sqrt{c}$</p>',
  '<p>$\\int_0^1 f\\,dx$ and $\\sum_{k=1}^n \\left(k\\right)$</p>',
];

function typesetSample(html: string) {
  const element = document.createElement('div');
  element.append(sanitizePreview(html));
  typesetPreview(element);
}

/** The steps, each to run as a job of its own, in order: each asks for a few faces and runs the code on one sample. */
export function previewWarmUp(): (() => void)[] {
  const faces = typeof document === 'undefined' || !document.fonts ? [] : [...document.fonts].filter((face) => face.family.includes('KaTeX_'));
  const steps: (() => void)[] = [];
  for (let i = 0; i * FACES_PER_STEP < faces.length || i < SAMPLES.length; i++) {
    const group = faces.slice(i * FACES_PER_STEP, (i + 1) * FACES_PER_STEP);
    const sample = SAMPLES[i];
    steps.push(() => {
      for (const face of group) void face.load().catch(() => {});
      if (sample) typesetSample(sample);
    });
  }
  return steps;
}
