// Exporting a note of 200 blocks and 300 formulas in the application, timed
// in its WebKit view from choosing the menu item until the export reports
// success: "Export To HTML" (generating the page, writing it, opening it)
// and "Export to PDF" (generating, the off-screen view typesetting and
// printing it). A benchmark: it prints figures.

import { join } from 'node:path';
import { afterAll, beforeAll, it } from 'vitest';
import { reportTimes } from '../../bench/stats';
import { installFakeDefaultApp } from '../defaultApp';
import { openNoteRoute, writeNote } from '../editorPage';
import { launchApp, type RunningApp } from '../harness';

let app: RunningApp;

function benchNote(): unknown[] {
  const blocks: unknown[] = [];
  let formulas = 0;
  for (let id = 1; blocks.length < 200; id++) {
    const math = [0, 1].map(() => (formulas < 300 ? `$\\sum_{k=1}^{${++formulas}} k^2 = \\frac{n(n+1)(2n+1)}{6}$` : '')).join(' and ');
    if (id % 20 === 1) blocks.push({ id, type: 'paragraph', heading: 'h2', content: `<h2>Section ${id}</h2>`, title: '', children: null });
    else if (id % 10 === 5)
      blocks.push({ id, type: 'theorem', title: `Theorem ${id}`, content: '', heading: 'paragraph', children: [{ id: id + 10000, type: 'paragraph', title: '', content: `<p>Claim ${math}</p>`, heading: 'paragraph', children: null }] });
    else blocks.push({ id, type: 'paragraph', title: '', heading: 'paragraph', content: `<p>Paragraph <strong>${id}</strong> with ${math}.</p>`, children: null });
  }
  return blocks;
}

beforeAll(async () => {
  let fileId = '';
  // Exports go to the default program, which here only notes the path.
  app = await launchApp({
    prepare: (dirs) => {
      fileId = writeNote(dirs, 'Bench', benchNote()).fileId;
      installFakeDefaultApp(dirs);
    },
  });
  await openNoteRoute(app.browser, fileId);
});
afterAll(async () => {
  await app?.close();
});

/** Chooses the item and answers how long it took, in the page, until `done` text appeared. */
async function timeExport(item: string, doneSelector: string, doneText: string): Promise<number> {
  const { browser } = app;
  await browser.$('.export-button').click();
  await browser.$(`button.export-menu-item=${item}`).waitForExist();
  return browser.executeAsync(
    (label: string, selector: string, text: string, done: (ms: number) => void) => {
      const target = [...document.querySelectorAll<HTMLElement>('.export-menu [role="menuitem"]')].find((e) => e.textContent === label)!;
      const start = performance.now();
      const check = () => {
        if ([...document.querySelectorAll(selector)].some((e) => e.textContent?.includes(text))) {
          observer.disconnect();
          done(performance.now() - start);
        }
      };
      const observer = new MutationObserver(check);
      observer.observe(document.body, { subtree: true, childList: true, characterData: true });
      target.click();
    },
    item,
    doneSelector,
    doneText,
  );
}

it('exports a note of 200 blocks and 300 formulas', async () => {
  const out = join(app.dirs.home, 'bench-out');
  const html: number[] = [];
  const pdf: number[] = [];
  for (let run = 0; run < 6; run++) {
    await app.call('TestQueueDialogAnswer', join(out, `page-${run}.html`));
    html.push(await timeExport('Export To HTML', '.export-message', 'Exported to'));
  }
  for (let run = 0; run < 4; run++) {
    await app.call('TestQueueDialogAnswer', join(out, `print-${run}.pdf`));
    pdf.push(await timeExport('Export to PDF', '.toast', `print-${run}.pdf`));
    await app.browser.waitUntil(() => app.browser.execute(() => document.querySelectorAll('.toast').length === 0), { timeout: 20_000 });
  }
  // The first run of each loads the embedded assets once.
  reportTimes('export HTML end to end, 200 blocks / 300 formulas (WebKit)', html.slice(1));
  reportTimes('export PDF end to end, 200 blocks / 300 formulas (WebKit)', pdf.slice(1));
});
