// Reading a field's stored HTML into its editor and writing it back.

import { $generateHtmlFromNodes, $generateNodesFromDOM } from '@lexical/html';
import {
  $createParagraphNode,
  $getRoot,
  $getSelection,
  $insertNodes,
  $isElementNode,
  $isRangeSelection,
  $isTextNode,
  type LexicalEditor,
} from 'lexical';
import { $shapeHeadings } from './headingShape';

/** Replaces the editor's content by the imported HTML, caret after the last node. Call inside an update. */
export function $loadFieldHtml(editor: LexicalEditor, html: string, heading: string): void {
  const dom = new DOMParser().parseFromString(html, 'text/html');
  const nodes = $generateNodesFromDOM(editor, dom);
  const root = $getRoot();
  root.clear();
  root.select();
  if (nodes.length > 0) $insertNodes(nodes);
  if (root.isEmpty()) root.append($createParagraphNode());
  // Inline leftovers at the top level belong in a paragraph.
  for (const child of root.getChildren()) {
    if (!$isElementNode(child) || child.isInline()) {
      const paragraph = $createParagraphNode();
      child.insertBefore(paragraph);
      paragraph.append(child);
    }
  }
  if (!$isRangeSelection($getSelection())) root.selectEnd();
  $shapeHeadings(heading);
  $carryCaretStyle();
}

/** Typing at the caret continues in the format and style of the text there. */
function $carryCaretStyle(): void {
  const selection = $getSelection();
  if (!$isRangeSelection(selection)) return;
  const node = selection.anchor.getNode();
  if ($isTextNode(node)) {
    selection.format = node.getFormat();
    selection.style = node.getStyle();
  }
}

export function $exportFieldHtml(editor: LexicalEditor): string {
  return $generateHtmlFromNodes(editor, null);
}
