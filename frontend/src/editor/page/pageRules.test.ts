import { describe, expect, it } from 'vitest';
import type { Block } from '../model/types';
import { contentsItems, contentsLabel, headingBlockIds, nestContents, type ContentsNode } from './contents';
import { pageCommandFor } from './keymap';
import { splitPages } from './pages';
import { steppedZoom, zoomPercent } from './zoom';

const p = (id: number, content = '', heading = 'paragraph'): Block => ({ id, type: 'paragraph', content, heading, title: '', children: null });
const box = (id: number, children: Block[], heading?: string, content = ''): Block => ({ id, type: 'theorem', title: '', content, heading, children });
const divider = (id: number, dividerStyle = 'page-breaker'): Block => ({ id, type: 'divider', dividerStyle, children: null });

describe('contents', () => {
  it.each([
    ['<h1>  Limits </h1>', 'Limits'],
    ['<p> </p><p><b>Second</b> one</p>', 'Second one'],
    ['plain text only ', 'plain text only'],
    ['<p>   </p>', ''],
    ['', ''],
    ['$x^2$', '$x^2$'],
    ['<img src=x onerror="window.__ran=1">Safe', 'Safe'],
  ])('label of %j is %j', (content, label) => {
    expect(contentsLabel(content)).toBe(label);
    expect((window as { __ran?: number }).__ran).toBeUndefined();
  });

  it('lists labelled headings in document order, parents before children, including headings inside containers', () => {
    const blocks = [p(1, '<p>Intro</p>', 'h1'), p(2, 'not a heading'), box(3, [p(4, '<p>Inside</p>', 'h2'), p(5, '', 'h3')], 'h2', '<p>Theorem</p>'), p(6, '<p>Last</p>', 'h6')];
    expect(contentsItems(blocks)).toEqual([
      { blockId: 1, label: 'Intro', level: 1 },
      { blockId: 3, label: 'Theorem', level: 2 },
      { blockId: 4, label: 'Inside', level: 2 },
      { blockId: 6, label: 'Last', level: 6 },
    ]);
    // every heading block is watched for the active item, labelled or not
    expect(headingBlockIds(blocks)).toEqual([1, 3, 4, 5, 6]);
  });

  it('keeps the items of unchanged blocks (no re-parsing) and sees a changed heading', () => {
    const heading = p(1, '<p>A</p>', 'h1');
    const first = contentsItems([heading, p(2, 'x')]);
    const second = contentsItems([heading, p(2, 'xy')]);
    expect(second[0]).toBe(first[0]);
    expect(contentsItems([p(1, '<p>B</p>', 'h1')])[0].label).toBe('B');
  });

  it('nests items under the nearest earlier item of a lower level', () => {
    const levels = [1, 2, 3, 2, 1, 3, 3];
    const tree = nestContents(levels.map((level, i) => ({ blockId: i, label: String(i), level })));
    const shape = (nodes: ContentsNode[]): unknown => nodes.map((n) => (n.children.length ? [n.item.blockId, shape(n.children)] : n.item.blockId));
    expect(shape(tree)).toEqual([[0, [[1, [2]], 3]], [4, [5, 6]]]);
  });
});

describe('page cards', () => {
  it.each<[string, Block[], number[][]]>([
    ['no blocks: one empty card', [], [[]]],
    ['paragraph, page break, paragraph: two cards, the break ends the first', [p(1), divider(2), p(3)], [[1, 2], [3]]],
    ['a note ending in a page break: one card with the break last', [p(1), divider(2)], [[1, 2]]],
    ['other divider styles do not split', [p(1), divider(2, 'thin'), divider(3, 'dotted'), p(4)], [[1, 2, 3, 4]]],
    ['two breaks in a row', [divider(1), divider(2), p(3)], [[1], [2], [3]]],
  ])('%s', (_name, blocks, ids) => {
    expect(splitPages(blocks).map((page) => page.map((b) => b.id))).toEqual(ids);
  });

  it('a page break inside a container does not split', () => {
    expect(splitPages([box(1, [divider(2)]), p(3)])).toHaveLength(1);
  });
});

describe('zoom', () => {
  it.each<[number, number, number | null]>([
    [1, 0.1, 1.1],
    [1.9, 0.1, 2],
    [2, 0.1, null],
    [0.5, -0.1, null],
    [0.6, -0.1, 0.5],
    [1.2, -0.1, 1.1],
    [0.7000000000000001, 0.1, 0.8],
  ])('%d %+d gives %s', (from, step, to) => {
    expect(steppedZoom(from, step)).toBe(to);
  });

  it('shows whole percent', () => {
    expect([zoomPercent(1), zoomPercent(0.5), zoomPercent(1.1)]).toEqual(['100%', '50%', '110%']);
  });
});

describe('keyboard map', () => {
  const el = (html: string, select: string) => {
    const host = document.createElement('div');
    host.innerHTML = html;
    document.body.appendChild(host);
    return host.querySelector(select)!;
  };
  const page = document.body;
  const key = (k: string, target: EventTarget, mods: Partial<{ ctrlKey: boolean; metaKey: boolean; altKey: boolean }> = {}) =>
    pageCommandFor({ key: k, ctrlKey: false, metaKey: false, altKey: false, target, ...mods });

  it.each<[string, string, Partial<{ ctrlKey: boolean; metaKey: boolean; altKey: boolean }>, string | null]>([
    ['z', 'page', { ctrlKey: true }, 'undo'],
    ['z', 'page', { metaKey: true }, 'undo'],
    ['Z', 'page', { ctrlKey: true }, null], // Ctrl+Shift+Z does nothing
    ['y', 'page', { ctrlKey: true }, 'redo'],
    ['a', 'page', { ctrlKey: true }, 'selectAll'],
    ['Delete', 'page', {}, 'deleteSelected'],
    ['c', 'page', { ctrlKey: true }, 'copyBlocks'],
    ['x', 'page', { metaKey: true }, 'cutBlocks'],
    ['v', 'page', { ctrlKey: true }, 'pasteBlocks'],
    ['v', 'editable', { ctrlKey: true }, null], // a field in edit mode takes the system paste
    ['c', 'input', { ctrlKey: true }, null],
    ['Backspace', 'page', {}, 'deleteSelected'],
    ['Delete', 'page', { ctrlKey: true }, null],
    ['Delete', 'page', { altKey: true }, null],
    ['z', 'input', { ctrlKey: true }, null],
    ['Delete', 'input', {}, null], // the title input edits its text
    ['z', 'textarea', { ctrlKey: true }, null],
    ['a', 'select', { ctrlKey: true }, null],
    ['z', 'editable', { ctrlKey: true }, null],
    ['Backspace', 'inside-editable', {}, null],
    ['z', 'not-editable', { ctrlKey: true }, 'undo'],
    ['=', 'editable', { ctrlKey: true }, 'zoomIn'],
    ['+', 'input', { ctrlKey: true }, 'zoomIn'], // Ctrl++ needs Shift on most layouts and still zooms
    ['-', 'editable', { ctrlKey: true }, 'zoomOut'],
    ['0', 'page', { ctrlKey: true }, 'zoomReset'],
    ['=', 'page', {}, null],
    ['q', 'page', { ctrlKey: true }, null],
  ])('%s from %s %j runs %s', (k, where, mods, command) => {
    const targets: Record<string, Element> = {
      page,
      input: el('<input class="app-title-input">', 'input'),
      textarea: el('<textarea></textarea>', 'textarea'),
      select: el('<select><option>a</option></select>', 'select'),
      editable: el('<div contenteditable="true"><p>x</p></div>', 'div'),
      'inside-editable': el('<div contenteditable="true"><p><b>x</b></p></div>', 'b'),
      'not-editable': el('<div contenteditable="false"><p>x</p></div>', 'p'),
    };
    expect(key(k, targets[where], mods)).toBe(command);
  });
});
