// The typesetting pass over a field of 200 formulas, timed inside WebKit on
// the rich-text test page. A benchmark: it prints figures.

import { afterAll, beforeAll, it } from 'vitest';
import { reportTimes } from '../../bench/stats';
import { openDevPage, type DevPage } from '../devPage';

let page: DevPage;
beforeAll(async () => {
  page = await openDevPage();
});
afterAll(async () => {
  await page?.close();
});

interface TypesetBench {
  typesetField(element: Element): void;
  forget(): void;
  fieldWithFormulas(formulas: number, chars: number, paragraphs: number): string;
}

it('typesets a field holding 200 formulas in WebKit', async () => {
  const { browser } = page;
  await browser.url(page.url('e2e/pages/richtext.html'));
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
