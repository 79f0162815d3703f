// The note the export benchmarks time: 200 blocks holding 300 formulas, with
// headings and theorems, and the same content as Markdown with TeX for the
// pandoc yardstick.

import type { Block } from '../editor/model/types';

export function exportBenchNote(): { blocks: Block[]; markdown: string } {
  const blocks: Block[] = [];
  const markdown: string[] = [];
  let formulas = 0;
  const paragraph = (id: number, content: string, heading = 'paragraph'): Block => ({ id, type: 'paragraph', title: '', content, heading, children: null });
  // Two formulas for each block that is not a heading, until there are 300.
  const math = () => [0, 1].map(() => (formulas < 300 ? `$\\sum_{k=1}^{${++formulas}} k^2 = \\frac{n(n+1)(2n+1)}{6}$` : '')).join(' and ');
  for (let id = 1; blocks.length < 200; id++) {
    if (id % 20 === 1) {
      blocks.push(paragraph(id, `<h2>Section ${id}</h2>`, 'h2'));
      markdown.push(`## Section ${id}`);
    } else if (id % 10 === 5) {
      const claim = math();
      blocks.push({ id, type: 'theorem', title: `Theorem ${id}`, content: '', heading: 'paragraph', children: [paragraph(id + 10000, `<p>Claim ${claim}</p>`)] });
      markdown.push(`**Theorem ${id}.** Claim ${claim}`);
    } else {
      const formula = math();
      blocks.push(paragraph(id, `<p>Paragraph <strong>${id}</strong> with ${formula}.</p>`));
      markdown.push(`Paragraph **${id}** with ${formula}.`);
    }
  }
  return { blocks, markdown: markdown.join('\n\n') };
}
