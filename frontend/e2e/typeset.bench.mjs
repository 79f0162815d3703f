// The typesetting pass over a field of 200 formulas, timed inside WebKit.
// Run: cd frontend && xvfb-run -a node e2e/typeset.bench.mjs
import { reportTimes } from './support/stats.mjs';
import { startSession } from './support/session.mjs';

const session = await startSession();
try {
  const { browser, base } = session;
  await browser.url(`${base}/e2e/pages/richtext.html`);
  await browser.waitUntil(() => browser.execute(() => 'typesetBench' in window), { timeout: 10000 });
  const samples = await browser.execute(() => {
    const { typesetField, fieldWithFormulas } = window.typesetBench;
    const html = fieldWithFormulas(200, 12000, 40);
    const times = [];
    for (let i = 0; i < 40; i++) {
      const element = document.createElement('div');
      element.innerHTML = html;
      document.body.append(element);
      const start = performance.now();
      typesetField(element);
      times.push(performance.now() - start);
      if (element.querySelectorAll('.katex').length < 200) throw new Error('not every formula was typeset');
      element.remove();
    }
    return times;
  });
  reportTimes('typeset field, 200 formulas (WebKit)', samples.slice(5));
} finally {
  await session.stop();
}
