// The shortcuts of a field in edit mode beyond the framework's own bold,
// italic, underline, undo and redo.

import type { LexicalEditor } from 'lexical';
import type { KeyBinding } from '../keymap';
import { toggleQuote } from './blockCommands';
import { formatList } from './listCommands';
import { formatText } from './textCommands';

export interface FieldShortcutContext {
  editor: LexicalEditor;
  openLinkEditor: () => void;
}

export const FIELD_KEYMAP: readonly KeyBinding<FieldShortcutContext>[] = [
  { name: 'strikethrough', key: 'x', shift: true, run: ({ editor }) => formatText(editor, 'strikethrough') },
  { name: 'code', key: 'e', shift: false, run: ({ editor }) => formatText(editor, 'code') },
  { name: 'quote', key: "'", run: ({ editor }) => toggleQuote(editor) },
  {
    name: 'link',
    key: 'k',
    shift: false,
    // The link editor works on selected text only.
    run: ({ openLinkEditor }) => {
      if ((window.getSelection()?.toString() ?? '').trim() !== '') openLinkEditor();
    },
  },
  { name: 'numbered-list', key: '&', code: 'Digit7', shift: true, run: ({ editor }) => formatList(editor, 'ol') },
  { name: 'bulleted-list', key: '*', code: 'Digit8', shift: true, run: ({ editor }) => formatList(editor, 'ul') },
];
