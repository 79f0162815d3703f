// Character formats on the selection.

import { FORMAT_TEXT_COMMAND, type LexicalEditor } from 'lexical';

export type TextFormat = 'bold' | 'italic' | 'underline' | 'strikethrough' | 'code';

export function formatText(editor: LexicalEditor | null, format: TextFormat): void {
  editor?.dispatchCommand(FORMAT_TEXT_COMMAND, format);
}
