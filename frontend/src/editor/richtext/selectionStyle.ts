// Reading the style of the selected text.

import { $isTextNode, type RangeSelection, type TextNode } from 'lexical';
import { getDeclaration } from './cssDeclarations';

/** The selected text nodes, or the caret's one for a collapsed selection. */
export function $selectedTextNodes(selection: RangeSelection): TextNode[] {
  if (selection.isCollapsed()) {
    const node = selection.anchor.getNode();
    return $isTextNode(node) ? [node] : [];
  }
  return selection.getNodes().filter($isTextNode);
}

/** The distinct values the selected text nodes give `property` ("" for none). */
export function $selectedDeclarationValues(selection: RangeSelection, property: string): Set<string> {
  return new Set($selectedTextNodes(selection).map((node) => getDeclaration(node.getStyle(), property)));
}
