// The exported page's contents sidebar: headings collected depth-first over
// every block and its children, nested by level.

import type { BlockList } from '../editor/model/types';
import { escapeHtml, numericId } from './escape';

export interface HeadingEntry {
  readonly id: number;
  readonly level: number;
  readonly text: string;
  readonly children: HeadingEntry[];
}

const HEADING = /^h([1-6])$/;

/** The text of the first top-level element that has some, else of the whole field, trimmed. */
export function headingText(html: string): string {
  // A parsed document is inert: nothing in it loads or runs.
  const body = new DOMParser().parseFromString(html, 'text/html').body;
  for (const element of Array.from(body.children)) {
    const text = element.textContent ?? '';
    if (text.trim() !== '') return text.trim();
  }
  return (body.textContent ?? '').trim();
}

export function headingTree(blocks: BlockList): HeadingEntry[] {
  const root: HeadingEntry = { id: 0, level: 0, text: '', children: [] };
  const stack: HeadingEntry[] = [root];
  const visit = (list: BlockList) => {
    for (const block of list) {
      const level = typeof block.heading === 'string' ? HEADING.exec(block.heading)?.[1] : undefined;
      const id = numericId(block.id);
      const text = level && id !== null && typeof block.content === 'string' ? headingText(block.content) : '';
      if (level && id !== null && text !== '') {
        const entry: HeadingEntry = { id, level: Number(level), text, children: [] };
        while (stack[stack.length - 1].level >= entry.level) stack.pop();
        stack[stack.length - 1].children.push(entry);
        stack.push(entry);
      }
      if (Array.isArray(block.children)) visit(block.children);
    }
  };
  visit(blocks);
  return root.children;
}

export function contentsHtml(blocks: BlockList): string {
  const tree = headingTree(blocks);
  return tree.length === 0 ? '<p class="toc-empty">No headings</p>' : listHtml(tree);
}

function listHtml(entries: readonly HeadingEntry[]): string {
  const items = entries.map(
    (entry) =>
      `<li><a href="#block-${entry.id}" class="nav-h${entry.level}">${escapeHtml(entry.text)}</a>` +
      (entry.children.length > 0 ? listHtml(entry.children) : '') +
      '</li>',
  );
  return `<ul id="toc-list">${items.join('')}</ul>`;
}
