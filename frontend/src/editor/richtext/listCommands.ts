// Lists: a list button on a selection already in that kind of list takes
// the selected items out of it as paragraphs.

import {
  $createListNode,
  $isListItemNode,
  $isListNode,
  INSERT_CHECK_LIST_COMMAND,
  INSERT_ORDERED_LIST_COMMAND,
  INSERT_UNORDERED_LIST_COMMAND,
  type ListItemNode,
  type ListType,
} from '@lexical/list';
import { $findMatchingParent } from '@lexical/utils';
import { $createParagraphNode, $getSelection, $isRangeSelection, createCommand, type LexicalEditor } from 'lexical';
import { $getSelectedListType } from './listType';

export type ListKind = 'ol' | 'ul' | 'check';

/** Makes the selection a list of the kind, or takes it out of one; answered by $formatList. */
export const FORMAT_LIST_COMMAND = createCommand<ListKind>('FORMAT_LIST_COMMAND');

export function formatList(editor: LexicalEditor | null, kind: ListKind): void {
  editor?.dispatchCommand(FORMAT_LIST_COMMAND, kind);
}

export const LIST_TYPE_OF_KIND: Record<ListKind, ListType> = { ol: 'number', ul: 'bullet', check: 'check' };

export const INSERT_COMMAND_OF_KIND = {
  ol: INSERT_ORDERED_LIST_COMMAND,
  ul: INSERT_UNORDERED_LIST_COMMAND,
  check: INSERT_CHECK_LIST_COMMAND,
} as const;

/** Moves one item out of its list as a paragraph, splitting the list around it. */
function $unlistItem(item: ListItemNode): void {
  const list = item.getParent();
  if (!$isListNode(list)) return;
  const paragraph = $createParagraphNode();
  paragraph.setFormat(item.getFormatType());
  paragraph.setDirection(item.getDirection());
  paragraph.append(...item.getChildren());
  const following = item.getNextSiblings();
  if (following.length > 0) {
    // Numbering is not carried over: the rest starts a list of its own.
    const rest = $createListNode(list.getListType());
    rest.append(...following);
    list.insertAfter(rest);
  }
  list.insertAfter(paragraph);
  item.remove();
  if (list.isEmpty()) list.remove();
}

/** Takes the selected items of the caret's list out of it. Call inside an update. */
export function $unlistSelection(): void {
  const selection = $getSelection();
  if (!$isRangeSelection(selection)) return;
  const items = new Map<string, ListItemNode>();
  for (const node of [selection.anchor.getNode(), ...selection.getNodes(), selection.focus.getNode()]) {
    const item = $isListItemNode(node) ? node : $findMatchingParent(node, $isListItemNode);
    // An item that only holds a nested list is not text of its own.
    if ($isListItemNode(item) && !(item.getChildrenSize() === 1 && $isListNode(item.getFirstChild()))) {
      items.set(item.getKey(), item);
    }
  }
  const anchorKey = selection.anchor.key;
  const anchorOffset = selection.anchor.offset;
  const anchorType = selection.anchor.type;
  const focusKey = selection.focus.key;
  const focusOffset = selection.focus.offset;
  const focusType = selection.focus.type;
  for (const item of items.values()) $unlistItem(item);
  // Items keep their text nodes, so a selection on text survives as it was.
  const after = $getSelection();
  if ($isRangeSelection(after) && anchorType === 'text' && focusType === 'text') {
    after.anchor.set(anchorKey, anchorOffset, 'text');
    after.focus.set(focusKey, focusOffset, 'text');
  }
}

export function getSelectedListType(editor: LexicalEditor | null): ListType | null {
  if (!editor) return null;
  return editor.getEditorState().read(() => $getSelectedListType());
}

/** A list button: the selection already in a list of this kind leaves it, anything else becomes one. */
export function $formatList(editor: LexicalEditor, kind: ListKind): void {
  if ($getSelectedListType() === LIST_TYPE_OF_KIND[kind]) $unlistSelection();
  else editor.dispatchCommand(INSERT_COMMAND_OF_KIND[kind], undefined);
}
