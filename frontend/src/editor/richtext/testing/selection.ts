// Selecting text in a headless field editor by its content.

import { $getRoot, $isTextNode, type LexicalEditor, type TextNode } from 'lexical';

function $findText(needle: string): { node: TextNode; offset: number } {
  for (const node of $getRoot().getAllTextNodes()) {
    const offset = node.getTextContent().indexOf(needle);
    if (offset !== -1 && $isTextNode(node)) return { node, offset };
  }
  throw new Error(`no text node holds ${JSON.stringify(needle)}`);
}

/** Selects from the start of `from` to the end of `to` (or just `from`). */
export function selectText(editor: LexicalEditor, from: string, to: string = from): void {
  editor.update(
    () => {
      const start = $findText(from);
      const end = $findText(to);
      const selection = start.node.select(start.offset, start.offset);
      selection.focus.set(end.node.getKey(), end.offset + to.length, 'text');
    },
    { discrete: true },
  );
}

/** Puts a collapsed caret `offset` characters into the text node holding `text`. */
export function placeCaret(editor: LexicalEditor, text: string, offset: number): void {
  editor.update(
    () => {
      const { node, offset: at } = $findText(text);
      node.select(at + offset, at + offset);
    },
    { discrete: true },
  );
}

/** Lets updates queued by commands run. */
export const settle = () => new Promise<void>((resolve) => setTimeout(resolve, 0));
