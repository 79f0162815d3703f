// Alignment and quotes on the selected block elements.

import { $createQuoteNode, $isQuoteNode } from '@lexical/rich-text';
import { $isListNode } from '@lexical/list';
import {
  $createParagraphNode,
  $getSelection,
  $isRangeSelection,
  createCommand,
  FORMAT_ELEMENT_COMMAND,
  type ElementNode,
  type LexicalEditor,
} from 'lexical';
import { $touchedTopLevelElements } from './activeFormats';

export type Alignment = 'left' | 'center' | 'right';

/** Quotes or unquotes the selected block elements; answered by $toggleQuote. */
export const TOGGLE_QUOTE_COMMAND = createCommand<void>('TOGGLE_QUOTE_COMMAND');

export function toggleQuote(editor: LexicalEditor | null): void {
  editor?.dispatchCommand(TOGGLE_QUOTE_COMMAND, undefined);
}

export function formatAlign(editor: LexicalEditor | null, alignment: Alignment): void {
  editor?.dispatchCommand(FORMAT_ELEMENT_COMMAND, alignment);
}

function $retype(node: ElementNode, replacement: ElementNode): void {
  replacement.setFormat(node.getFormatType());
  replacement.setIndent(node.getIndent());
  replacement.setDirection(node.getDirection());
  node.replace(replacement, true);
}

/** Quotes the touched top-level elements, or unquotes them when all are quotes. Call inside an update. */
export function $toggleQuote(): void {
  const selection = $getSelection();
  if (!$isRangeSelection(selection)) return;
  const touched = $touchedTopLevelElements(selection);
  if (touched.length === 0) return;
  if (touched.every($isQuoteNode)) {
    for (const node of touched) $retype(node, $createParagraphNode());
  } else {
    // A quote holds inline content only, so lists stay lists.
    for (const node of touched) if (!$isQuoteNode(node) && !$isListNode(node)) $retype(node, $createQuoteNode());
  }
}
