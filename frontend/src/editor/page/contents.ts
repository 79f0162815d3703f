// The contents panel's items: every heading block with a label, in document
// order, nested by level. Items are kept per block object, and blocks are
// shared between versions of the note, so after a keystroke only the path to
// the changed block is looked at again.

import type { Block, BlockList } from '../model/types';

export interface ContentsItem {
  readonly blockId: number;
  readonly label: string;
  readonly level: number;
}

export interface ContentsNode {
  readonly item: ContentsItem;
  readonly children: ContentsNode[];
}

const HEADING = /^h([1-6])$/;

/** The heading level of a block (1-6), or 0 when it is not a heading. */
export function headingLevel(block: Block): number {
  const match = typeof block.heading === 'string' ? HEADING.exec(block.heading) : null;
  return match ? Number(match[1]) : 0;
}

/** The first child element holding text other than white space, else the whole text; trimmed. */
export function contentsLabel(content: string): string {
  if (content.trim() === '') return '';
  // A parsed document is inert: nothing in it loads or runs.
  const body = new DOMParser().parseFromString(content, 'text/html').body;
  for (const child of Array.from(body.children)) {
    const text = (child.textContent ?? '').trim();
    if (text !== '') return text;
  }
  return (body.textContent ?? '').trim();
}

const itemsOfSubtree = new WeakMap<Block, readonly ContentsItem[]>();
const NONE: readonly ContentsItem[] = Object.freeze([]);

function subtreeItems(block: Block): readonly ContentsItem[] {
  const known = itemsOfSubtree.get(block);
  if (known) return known;
  const items: ContentsItem[] = [];
  const level = headingLevel(block);
  if (level > 0) {
    const label = contentsLabel(typeof block.content === 'string' ? block.content : '');
    if (label !== '') items.push({ blockId: block.id, label, level });
  }
  if (Array.isArray(block.children)) for (const child of block.children) items.push(...subtreeItems(child));
  const result = items.length === 0 ? NONE : items;
  itemsOfSubtree.set(block, result);
  return result;
}

/** Items in document order, parents before their children. */
export function contentsItems(blocks: BlockList): ContentsItem[] {
  const items: ContentsItem[] = [];
  for (const block of blocks) {
    const own = subtreeItems(block);
    if (own.length > 0) items.push(...own);
  }
  return items;
}

/** Ids of every heading block, labelled or not, in document order. */
export function headingBlockIds(blocks: BlockList, into: number[] = []): number[] {
  for (const block of blocks) {
    if (headingLevel(block) > 0) into.push(block.id);
    if (Array.isArray(block.children)) headingBlockIds(block.children, into);
  }
  return into;
}

/** Nests items under the nearest earlier item of a lower level. */
export function nestContents(items: readonly ContentsItem[]): ContentsNode[] {
  const top: ContentsNode[] = [];
  const stack: ContentsNode[] = [];
  for (const item of items) {
    const node: ContentsNode = { item, children: [] };
    while (stack.length > 0 && stack[stack.length - 1].item.level >= item.level) stack.pop();
    (stack.length > 0 ? stack[stack.length - 1].children : top).push(node);
    stack.push(node);
  }
  return top;
}

/** Whether two item lists show the same thing (so the panel can keep its drawing). */
export function sameItems(a: readonly ContentsItem[], b: readonly ContentsItem[]): boolean {
  return a.length === b.length && a.every((x, i) => x === b[i] || (x.blockId === b[i].blockId && x.label === b[i].label && x.level === b[i].level));
}
