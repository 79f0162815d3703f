// The typesetting pass over a field of 200 formulas, timed inside the
// application's WebKit view on its rich-text test route. A benchmark: it
// prints figures.

import { afterAll, beforeAll, it } from 'vitest';
import { reportTimes } from '../../bench/stats';
import { launchApp, type RunningApp } from '../harness';
import { openRichTextPage } from '../richTextPage';

let app: RunningApp;
beforeAll(async () => {
  app = await launchApp();
});
afterAll(async () => {
  await app?.close();
});

interface TypesetBench {
  typesetField(element: Element): void;
  forget(): void;
  fieldWithFormulas(formulas: number, chars: number, paragraphs: number): string;
}

it('typesets a field holding 200 formulas in WebKit', async () => {
  const { browser } = app;
  await openRichTextPage(browser);
  await browser.waitUntil(() => browser.execute(() => 'typesetBench' in window), { timeout: 20_000 });
  const measure = (forgetFirst: boolean) =>
    browser.execute((forget: boolean) => {
      const bench = (window as unknown as { typesetBench: TypesetBench }).typesetBench;
      const html = bench.fieldWithFormulas(200, 12_000, 40);
      const times: number[] = [];
      for (let i = 0; i < 40; i++) {
        if (forget) bench.forget();
        const element = document.createElement('div');
        element.innerHTML = html;
        document.body.append(element);
        const start = performance.now();
        bench.typesetField(element);
        times.push(performance.now() - start);
        if (element.querySelectorAll('.katex').length < 200) throw new Error('not every formula was typeset');
        element.remove();
      }
      return times;
    }, forgetFirst);
  reportTimes('typeset field, 200 formulas, first display (WebKit)', (await measure(true)).slice(5));
  reportTimes('typeset field, 200 formulas, displayed again (WebKit)', (await measure(false)).slice(5));
});
