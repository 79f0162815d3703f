// Small block trees for the model's tests.

import { deepFreeze } from './freeze';
import type { Block, BlockList } from './types';

export const para = (id: number, content = ''): Block => ({
  id,
  type: 'paragraph',
  title: '',
  content,
  heading: 'paragraph',
  children: null,
});

export const leaf = (id: number, type: string): Block => ({ ...para(id), type });

export const box = (id: number, type: string, ...children: Block[]): Block => ({
  id,
  type,
  title: '',
  content: '',
  heading: 'paragraph',
  children,
});

/** A frozen list, so that any change made to it by an operation throws. */
export const tree = (...blocks: Block[]): BlockList => deepFreeze(blocks);

/** The tree's ids as text, children in parentheses: "1 2(3 4) 5". */
export function shape(list: BlockList, rename: Record<number, string> = {}): string {
  return list
    .map((block) => {
      const name = rename[block.id] ?? String(block.id);
      return Array.isArray(block.children) ? `${name}(${shape(block.children, rename)})` : name;
    })
    .join(' ');
}
