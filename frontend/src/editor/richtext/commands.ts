// Commands on the active editor, as the toolbars call them. Each does nothing
// without an editor.

import type { LexicalEditor } from 'lexical';
import { APPLY_LINK_COMMAND, FORMAT_LIST_COMMAND, TOGGLE_QUOTE_COMMAND } from './fieldCommands';
import type { ListKind } from './listCommands';

export { formatAlign, type Alignment } from './blockCommands';
export { getCurrentLink } from './linkCommands';
export { getSelectedListType, type ListKind } from './listCommands';
export { applyColor, applyFontFamily, applyFontSize, applyGradient } from './styleCommands';
export { formatText, type TextFormat } from './textCommands';
export { getFontOptions } from './fonts';

export function formatList(editor: LexicalEditor | null, kind: ListKind): void {
  editor?.dispatchCommand(FORMAT_LIST_COMMAND, kind);
}

export function toggleQuote(editor: LexicalEditor | null): void {
  editor?.dispatchCommand(TOGGLE_QUOTE_COMMAND, undefined);
}

export function applyLink(editor: LexicalEditor | null, address: string): void {
  editor?.dispatchCommand(APPLY_LINK_COMMAND, address);
}
