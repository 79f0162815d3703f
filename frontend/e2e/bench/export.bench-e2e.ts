// Exporting a note of 200 blocks and 300 formulas in the application, timed
// in its WebKit view from choosing the menu item until the export reports
// success: "Export To HTML" (generating the page, writing it, opening it)
// and "Export to PDF" (generating, the off-screen view typesetting and
// printing it); and generating the page alone in the same engine, beside
// pandoc turning the same content (Markdown with TeX) into a standalone page
// with KaTeX when pandoc is installed. A benchmark: it prints figures.

import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, it } from 'vitest';
import { reportTimes } from '../../bench/stats';
import { installFakeDefaultApp } from '../defaultApp';
import { openNoteRoute, writeNote } from '../editorPage';
import { launchApp, type RunningApp } from '../harness';
import { exportBenchNote } from '../../src/testPages/exportBenchNote';

let app: RunningApp;

beforeAll(async () => {
  let fileId = '';
  // Exports go to the default program, which here only notes the path.
  app = await launchApp({
    prepare: (dirs) => {
      fileId = writeNote(dirs, 'Bench', exportBenchNote().blocks).fileId;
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
  for (let run = 0; run < 6; run++) {
    await app.call('TestQueueDialogAnswer', join(out, `print-${run}.pdf`));
    pdf.push(await timeExport('Export to PDF', '.toast', `print-${run}.pdf`));
    await app.browser.waitUntil(() => app.browser.execute(() => document.querySelectorAll('.toast').length === 0), { timeout: 20_000 });
  }
  // The first run of each loads the embedded assets once.
  reportTimes('export HTML end to end, 200 blocks / 300 formulas (WebKit)', html.slice(1));
  reportTimes('export PDF end to end, 200 blocks / 300 formulas (WebKit)', pdf.slice(1));
  reportTimes('  the first PDF of the run (also loads the assets and starts the print context)', pdf.slice(0, 1));
  // The shell logs each PDF's phases: the off-screen view's web process
  // starting, the page loading, the page's script getting it ready (figures,
  // fonts), then printing.
  const log = readFileSync(join(app.dirs.appData, 'logs', 'app.log'), 'utf8');
  const phases = [...log.matchAll(/PDF written in (\d+) ms \(page started after (\d+) ms, loaded after (\d+) ms, ready after (\d+) ms\)/g)]
    .slice(1)
    .map((m) => ({ written: Number(m[1]), started: Number(m[2]), loaded: Number(m[3]), ready: Number(m[4]) }));
  reportTimes('  of which the off-screen view starting on the page', phases.map((p) => p.started));
  reportTimes('  of which the page loading (parse, layout)', phases.map((p) => p.loaded - p.started));
  reportTimes('  of which the loaded page getting ready', phases.map((p) => p.ready - p.loaded));
  reportTimes('  of which printing', phases.map((p) => p.written - p.ready));
});

it('generates the page of that note, beside pandoc', async () => {
  const { browser } = app;
  await browser.execute(() => {
    window.location.hash = '#/test/export-bench';
  });
  await browser.waitUntil(() => browser.execute(() => 'exportBench' in window));
  // One sample per call: a loaded machine must not run into the driver's script time limit.
  const generate = async (target: 'html' | 'pdf') => {
    const samples: number[] = [];
    for (let run = 0; run < 25; run++) {
      const [sample] = await browser.executeAsync((which: 'html' | 'pdf', done: (samples: number[]) => void) => {
        const bench = (window as unknown as { exportBench: { timeGeneration: (runs: number, target: string) => Promise<number[]> } }).exportBench;
        void bench.timeGeneration(1, which).then(done);
      }, target);
      samples.push(sample);
    }
    return samples;
  };
  // The first runs compile the generator's code paths.
  reportTimes('export page generation, 200 blocks / 300 formulas (WebKit)', (await generate('html')).slice(5));
  reportTimes('export print page generation, formulas typeset, same note (WebKit)', (await generate('pdf')).slice(5));

  if (spawnSync('pandoc', ['--version']).status !== 0) {
    process.stdout.write('bench export page: pandoc not installed, no yardstick\n');
    return;
  }
  const { markdown } = exportBenchNote();
  const pandoc: number[] = [];
  for (let run = 0; run < 10; run++) {
    const start = performance.now();
    const made = spawnSync('pandoc', ['-f', 'markdown', '-t', 'html', '--standalone', '--katex', '--metadata', 'title=Bench'], {
      input: markdown,
      encoding: 'utf8',
    });
    pandoc.push(performance.now() - start);
    // A yardstick that failed measures nothing.
    if (made.status !== 0 || (made.stdout.match(/class="math inline"/g) ?? []).length !== 300) throw new Error(`pandoc did not convert the note: ${made.stderr}`);
  }
  reportTimes('pandoc markdown+TeX to standalone HTML with KaTeX, same content', pandoc);
});
