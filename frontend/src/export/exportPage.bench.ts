// Generating the exported page for a note of 200 blocks and 300 formulas,
// beside pandoc turning the same content (Markdown with TeX) into a
// standalone HTML page with KaTeX, when pandoc is installed.

import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { it } from 'vitest';
import { reportTimes } from '../../bench/stats';
import type { Block } from '../editor/model/types';
import { generateExportPage, type ExportAssets } from './exportPage';

const katexDir = join(__dirname, '../../node_modules/katex/dist');
const ASSETS: ExportAssets = {
  katexCss: readFileSync(join(katexDir, 'katex.min.css'), 'utf8'),
  katexJs: readFileSync(join(katexDir, 'katex.min.js'), 'utf8'),
  autoRenderJs: readFileSync(join(katexDir, 'contrib/auto-render.min.js'), 'utf8'),
  fontFacesCss: '',
};

function buildNote(): { blocks: Block[]; markdown: string } {
  const blocks: Block[] = [];
  const markdown: string[] = [];
  let formulas = 0;
  for (let id = 1; blocks.length < 200; id++) {
    const math = [0, 1].map(() => (formulas < 300 ? `$\\sum_{k=1}^{${++formulas}} k^2 = \\frac{n(n+1)(2n+1)}{6}$` : '')).join(' and ');
    if (id % 20 === 1) {
      blocks.push({ id, type: 'paragraph', heading: 'h2', content: `<h2>Section ${id}</h2>` });
      markdown.push(`## Section ${id}`);
    } else if (id % 10 === 5) {
      blocks.push({ id, type: 'theorem', title: `Theorem ${id}`, children: [{ id: id + 10000, type: 'paragraph', content: `<p>Claim ${math}</p>` }] });
      markdown.push(`**Theorem ${id}.** Claim ${math}`);
    } else {
      blocks.push({ id, type: 'paragraph', content: `<p>Paragraph <strong>${id}</strong> with ${math}.</p>` });
      markdown.push(`Paragraph **${id}** with ${math}.`);
    }
  }
  return { blocks, markdown: markdown.join('\n\n') };
}

it('generates the exported page', () => {
  const { blocks, markdown } = buildNote();
  const samples: number[] = [];
  for (let run = 0; run < 25; run++) {
    const start = performance.now();
    generateExportPage(blocks, 'Bench note', ASSETS, { target: 'html' });
    samples.push(performance.now() - start);
  }
  reportTimes('export page, 200 blocks / 300 formulas (jsdom)', samples.slice(5));

  if (spawnSync('pandoc', ['--version']).status !== 0) {
    process.stdout.write('bench export page: pandoc not installed, no yardstick\n');
    return;
  }
  const pandoc: number[] = [];
  for (let run = 0; run < 10; run++) {
    const start = performance.now();
    spawnSync('pandoc', ['-f', 'markdown', '-t', 'html', '--standalone', '--katex', '--metadata', 'title=Bench'], { input: markdown });
    pandoc.push(performance.now() - start);
  }
  reportTimes('pandoc markdown+TeX to standalone HTML with KaTeX, same content', pandoc);
});
