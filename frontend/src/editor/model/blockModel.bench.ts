// The model's cost per keystroke and per undo on a long note: 2,000 blocks
// nested three deep, 500 formulas and 5 MB of inline image data.

import { it } from 'vitest';
import { reportTimes } from '../../../bench/stats';
import { BlockStore } from './history';
import { updateBlock } from './operations';
import type { AppliedResult, Block, BlockList } from './types';

const IMAGE_BYTES = 100 * 1024;
const FIGURES = 50;

function buildNote(): { blocks: BlockList; editedId: number; count: number } {
  let id = 1;
  let formulas = 0;
  let figures = 0;
  const paragraph = (): Block => {
    const formula = formulas < 500 ? `$\\int_0^{${formulas}} x^2\\,dx = \\frac{${formulas}^3}{3}$` : '';
    if (formula) formulas++;
    return { id: id++, type: 'paragraph', title: '', content: `<p>Line ${id} of the note ${formula}</p>`, heading: 'paragraph', children: null };
  };
  const figure = (): Block => {
    figures++;
    const data = 'data:image/png;base64,' + String.fromCharCode(65 + (figures % 26)).repeat(IMAGE_BYTES);
    return { id: id++, type: 'figure', title: 'caption', content: data, heading: 'paragraph', imageScale: 1, children: null };
  };
  const blocks: Block[] = [];
  let count = 0;
  // Each unit: collapsible > theorem > three blocks, two more paragraphs in the collapsible, three at the top level.
  for (let unit = 0; unit < 200; unit++) {
    const theoremChildren = [paragraph(), unit % 4 === 0 && figures < FIGURES ? figure() : paragraph(), paragraph()];
    const theorem: Block = { id: id++, type: 'theorem', title: 'Theorem', content: '', heading: 'paragraph', children: theoremChildren };
    const collapsible: Block = {
      id: id++,
      type: 'collapsible',
      title: 'Section',
      content: '',
      heading: 'paragraph',
      children: [theorem, paragraph(), paragraph()],
    };
    blocks.push(collapsible, paragraph(), paragraph(), paragraph());
    count += 10;
  }
  // A paragraph three deep in the middle of the note.
  const middle = blocks[400].children![0].children![2];
  return { blocks, editedId: middle.id, count };
}

function sample(times: number, run: (i: number) => void): number[] {
  const samples: number[] = [];
  for (let i = 0; i < times; i++) {
    const start = performance.now();
    run(i);
    samples.push(performance.now() - start);
  }
  return samples;
}

it('block model on a long note', () => {
  const note = buildNote();
  const bytes = JSON.stringify(note.blocks).length;
  process.stdout.write(`bench note: ${note.count} blocks, ${(bytes / 1e6).toFixed(1)} MB of JSON\n`);

  const clock = { now: 1_000_000 };
  const store = new BlockStore([], () => clock.now);
  reportTimes('resetBlocks (loading the note)', sample(10, () => store.resetBlocks(note.blocks)));

  let text = '<p>';
  const keystroke = (gapMs: number) => () => {
    clock.now += gapMs;
    text += 'x';
    const result = updateBlock(store.blocks, note.editedId, { content: text }) as AppliedResult;
    store.setBlocks(result.nextBlocks, { separateUndoStep: result.separateUndoStep });
  };

  sample(300, keystroke(50)); // warm-up
  reportTimes('keystroke: updateBlock + history (merged into the open step)', sample(3000, keystroke(50)));
  reportTimes('keystroke: updateBlock + history (new undo step)', sample(3000, keystroke(400)));

  // The history is full (100 steps); undo and redo walk it back and forth.
  const undoSamples = sample(2000, (i) => {
    if (Math.floor(i / 100) % 2 === 0) store.undo();
    else store.redo();
  }).filter((_, i) => Math.floor(i / 100) % 2 === 0);
  reportTimes('undo', undoSamples);

  // For scale: what one comparison of the whole note's JSON text costs.
  reportTimes('for comparison: JSON text of the whole note, twice', sample(20, () => {
    JSON.stringify(store.blocks);
    JSON.stringify(store.blocks);
  }));
});
