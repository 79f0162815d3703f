// The list around the caret.

import { $isListNode, type ListType } from '@lexical/list';
import { $findMatchingParent } from '@lexical/utils';
import { $getSelection, $isRangeSelection, $isTextNode, type LexicalNode } from 'lexical';

/** The node the list type is read from: for a caret at the start of a text node, the node before it or its parent. */
function $listProbe(): LexicalNode | null {
  const selection = $getSelection();
  if (!$isRangeSelection(selection)) return null;
  const anchor = selection.anchor;
  const node = anchor.getNode();
  if (selection.isCollapsed() && $isTextNode(node) && anchor.offset === 0) {
    return node.getPreviousSibling() ?? node.getParent();
  }
  return node;
}

export function $getSelectedListType(): ListType | null {
  const probe = $listProbe();
  if (!probe) return null;
  const list = $findMatchingParent(probe, $isListNode);
  return $isListNode(list) ? list.getListType() : null;
}
