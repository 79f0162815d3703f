// How every rich-text field's editor is set up.

import { CodeHighlightNode } from '@lexical/code-core';
import { LinkNode } from '@lexical/link';
import { ListItemNode, ListNode } from '@lexical/list';
import { HeadingNode, QuoteNode } from '@lexical/rich-text';
import { LineBreakNode, ParagraphNode, type EditorThemeClasses, type Klass, type LexicalNode, type LexicalNodeReplacement } from 'lexical';
import { STYLED_TEXT_REPLACEMENT, StyledTextNode } from './StyledTextNode';

export const EDITOR_NAMESPACE = 'block-editor';

/** Typing merges into one undo step while keys follow within this time. */
export const TEXT_HISTORY_MERGE_MS = 1000;

export const EDITOR_NODES: ReadonlyArray<Klass<LexicalNode> | LexicalNodeReplacement> = [
  HeadingNode,
  QuoteNode,
  ListNode,
  ListItemNode,
  LinkNode,
  LineBreakNode,
  ParagraphNode,
  CodeHighlightNode,
  StyledTextNode,
  STYLED_TEXT_REPLACEMENT,
];

export const EDITOR_THEME: EditorThemeClasses = {
  text: {
    bold: 'font-bold',
    italic: 'italic',
    underline: 'underline',
    strikethrough: 'strikethrough',
    underlineStrikethrough: 'underline strikethrough',
  },
};
