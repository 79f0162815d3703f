// Every piece of text on the dashboard, empty and full, and on the editor
// page with a note holding every block kind in each skin, reads at a
// contrast of at least 4.5:1 against what is drawn behind it (contrast.ts).

import { afterEach, describe, expect, it } from 'vitest';
import { SKINS } from '../src/appearance/skins';
import { writeNote } from './editorPage';
import { startGeoGebraStandIn, type StandInServer } from './fixtures/geogebraStandIn';
import { launchApp, type AppDirs, type RunningApp } from './harness';
import { lowContrast } from './contrast';
import { editLibrary, headless } from './libraryFixture';
import { pageSettled } from './pageSignals';

let app: RunningApp | undefined;

let standIn: StandInServer | undefined;

afterEach(async () => {
  await app?.close();
  app = undefined;
  await standIn?.close();
  standIn = undefined;
});

describe('dashboard contrast', () => {
  it('keeps every text at 4.5:1 or more on the empty dashboard', async () => {
    app = await launchApp();
    await app.browser.$('.empty-library').waitForDisplayed();
    expect(await lowContrast(app.browser)).toEqual([]);
  });

  it('keeps every text at 4.5:1 or more with folders, notes, previews, an empty and a missing note', async () => {
    app = await launchApp({
      prepare: (dirs: AppDirs) => {
        const algebra = headless<{ folderId: string }>(dirs, 'CreateFolder', ['Algebra', null]).folderId;
        headless(dirs, 'CreateFile', ['Inside', algebra]);
        for (const name of ['Groups', 'Empty one', 'Lost proof']) headless(dirs, 'CreateFile', [name, null]);
        editLibrary(dirs, (lib) => {
          lib.files.find((f) => f.name === 'Groups')!.preview = '<h2>Groups</h2><p>A group $G$ with $e \\cdot g = g$ and $\\frac{1}{2}$</p>';
          lib.files.find((f) => f.name === 'Lost proof')!.path = '/nowhere/gone.mathloom';
        });
      },
    });
    await app.browser.$('.note-card.missing').waitForDisplayed();
    await app.browser.$('.note-card-preview .katex').waitForExist();
    expect(await lowContrast(app.browser)).toEqual([]);
  });
});

const p = (id: number, content: string, heading = 'paragraph') => ({ id, type: 'paragraph', title: '', content, heading, children: null });

/** One block of every kind, each with the texts it can show. */
const EVERY_KIND = [
  p(1, '<p>Chapter</p>', 'h1'),
  p(2, '<p>Plain text with <b>bold</b>, <i>italic</i> and $x^2$.</p>'),
  p(3, '<p>Section</p>', 'h2'),
  { id: 4, type: 'definition', title: '<p>Group</p>', content: '', heading: 'paragraph', children: [p(5, '<p>A set with an operation.</p>')] },
  { id: 6, type: 'theorem', title: '<p>Lagrange</p>', content: '', heading: 'paragraph', children: [p(7, '<p>The order divides.</p>')] },
  { id: 8, type: 'example', title: '<p>Cyclic</p>', content: '', heading: 'paragraph', children: [p(9, '<p>Integers modulo n.</p>')] },
  { id: 10, type: 'hint', title: '<p>Look at cosets</p>', content: '', heading: 'paragraph', children: [p(11, '<p>They partition.</p>')] },
  { id: 12, type: 'figure', title: '<p>A figure</p>', content: '', imageScale: 1, children: null },
  { id: 13, type: 'divider', title: '', content: '', heading: 'paragraph', children: null, dividerStyle: 'page-breaker', pageBreak: { html: 'page', pdf: true, pptx: true } },
  { id: 14, type: 'geogebra', title: '', content: 'abc', heading: 'paragraph', children: null },
  {
    id: 15,
    type: 'multiple-choice',
    title: '<p>Which order?</p>',
    content: '<p>Pick one.</p>',
    heading: 'paragraph',
    children: null,
    choices: [
      { id: 'c1', text: '<p>Two</p>', isCorrect: true, feedback: '<p>Right.</p>' },
      { id: 'c2', text: '<p>Three</p>', isCorrect: false, feedback: '<p>No.</p>' },
    ],
  },
  { id: 16, type: 'collapsible', title: '<p>Proof</p>', content: '', heading: 'paragraph', children: [p(17, '<p>Hidden until opened.</p>')] },
  { id: 18, type: 'paragraph', title: '', content: '', heading: 'paragraph', children: null },
];

describe('editor page contrast', () => {
  for (const skin of SKINS) {
    it(`keeps every text at 4.5:1 or more with every block kind in the ${skin.label} skin`, async () => {
      standIn = await startGeoGebraStandIn();
      app = await launchApp({
        prepare: (dirs: AppDirs) => {
          writeNote(dirs, 'Every kind', EVERY_KIND, { defaultFont: 'serif', skin: skin.value, customColors: null });
        },
        env: { MATHLOOM_GEOGEBRA_SCRIPT_URL: standIn.url },
      });
      const b = app.browser;
      await b.$('.note-card').click();
      await b.$('.canvas .note-container .katex').waitForExist();
      await b.$('.geogebra-container .ggb-stand-in').waitForExist();
      await b.executeAsync((done: () => void) => void document.fonts.ready.then(() => done()));
      const low = await lowContrast(b);
      // The lower half of the note, drawn once scrolled to.
      await b.execute(() => {
        const canvas = document.querySelector('.canvas')!;
        canvas.scrollTop = canvas.scrollHeight;
      });
      await b.$('.block.collapsible').waitForExist();
      await pageSettled(b);
      low.push(...(await lowContrast(b)));
      expect(low).toEqual([]);
    });
  }
});
