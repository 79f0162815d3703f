// What Tab and Shift+Tab do at the selection.

import { $isListItemNode } from '@lexical/list';
import { $isHeadingNode } from '@lexical/rich-text';
import { $findMatchingParent } from '@lexical/utils';
import {
  $getSelection,
  $isElementNode,
  $isLineBreakNode,
  $isParagraphNode,
  $isRangeSelection,
  $isTextNode,
  type ElementNode,
  type LexicalNode,
  type PointType,
  type RangeSelection,
} from 'lexical';

export type TabAction = 'indent' | 'outdent' | 'tab' | 'split-after-break' | 'none';

const isIndentableBlock = (node: LexicalNode | null): node is ElementNode => $isParagraphNode(node) || $isListItemNode(node);

function $blockOf(point: PointType): ElementNode | null {
  const node = point.getNode();
  return $findMatchingParent(node, (n) => $isElementNode(n) && !n.isInline()) as ElementNode | null;
}

function $isAtBlockStart(point: PointType, block: ElementNode): boolean {
  if (point.offset !== 0) return false;
  for (let node: LexicalNode | null = point.getNode(); node && node !== block; node = node.getParent()) {
    if (node.getPreviousSibling() !== null) return false;
  }
  return true;
}

/** The line break directly before a collapsed caret, if any. */
export function $lineBreakBeforeCaret(selection: RangeSelection): LexicalNode | null {
  if (!selection.isCollapsed()) return null;
  const { anchor } = selection;
  const node = anchor.getNode();
  let before: LexicalNode | null = null;
  if (anchor.type === 'text' && anchor.offset === 0 && $isTextNode(node)) before = node.getPreviousSibling();
  else if (anchor.type === 'element' && $isElementNode(node) && anchor.offset > 0) before = node.getChildAtIndex(anchor.offset - 1);
  return $isLineBreakNode(before) ? before : null;
}

export function $tabAction(shift: boolean): TabAction {
  const selection = $getSelection();
  if (!$isRangeSelection(selection)) return 'none';
  if (!shift) {
    const lineBreak = $lineBreakBeforeCaret(selection);
    const block = lineBreak?.getParent() ?? null;
    if (lineBreak && ($isParagraphNode(block) || $isHeadingNode(block))) return 'split-after-break';
  }
  const [first, last] = selection.isBackward() ? [selection.focus, selection.anchor] : [selection.anchor, selection.focus];
  const firstBlock = $blockOf(first);
  const spansBlocks = firstBlock !== null && !firstBlock.is($blockOf(last));
  const atStart = isIndentableBlock(firstBlock) && $isAtBlockStart(first, firstBlock);
  if (spansBlocks || atStart) return shift ? 'outdent' : 'indent';
  return 'tab';
}

/**
 * Tab right after a line break: the text after the break becomes a paragraph
 * of its own, indented one level, and the break is dropped. Call inside an update.
 */
export function $splitAfterLineBreak(): void {
  const selection = $getSelection();
  if (!$isRangeSelection(selection)) return;
  const lineBreak = $lineBreakBeforeCaret(selection);
  if (!lineBreak) return;
  const created = selection.insertParagraph();
  lineBreak.remove();
  if (created) created.setIndent(1);
}
