// The field's own editor commands. The functions the toolbars call dispatch
// them to the active editor; registerFieldCommands makes an editor answer them.

import { $getSelectedListType } from './listType';
import { mergeRegister } from '@lexical/utils';
import { COMMAND_PRIORITY_EDITOR, createCommand, type LexicalEditor } from 'lexical';
import { $toggleQuote } from './blockCommands';
import { $applyLink } from './linkCommands';
import { $unlistSelection, INSERT_COMMAND_OF_KIND, LIST_TYPE_OF_KIND, type ListKind } from './listCommands';
import { $patchSelectionStyle, type StylePatch } from './styleCommands';

export const FORMAT_LIST_COMMAND = createCommand<ListKind>('FORMAT_LIST_COMMAND');
export const TOGGLE_QUOTE_COMMAND = createCommand<void>('TOGGLE_QUOTE_COMMAND');
export const APPLY_LINK_COMMAND = createCommand<string>('APPLY_LINK_COMMAND');
export const PATCH_TEXT_STYLE_COMMAND = createCommand<StylePatch>('PATCH_TEXT_STYLE_COMMAND');

export function registerFieldCommands(editor: LexicalEditor): () => void {
  return mergeRegister(
    editor.registerCommand(
      FORMAT_LIST_COMMAND,
      (kind) => {
        if ($getSelectedListType() === LIST_TYPE_OF_KIND[kind]) $unlistSelection();
        else editor.dispatchCommand(INSERT_COMMAND_OF_KIND[kind], undefined);
        return true;
      },
      COMMAND_PRIORITY_EDITOR,
    ),
    editor.registerCommand(
      TOGGLE_QUOTE_COMMAND,
      () => {
        $toggleQuote();
        return true;
      },
      COMMAND_PRIORITY_EDITOR,
    ),
    editor.registerCommand(
      APPLY_LINK_COMMAND,
      (address) => {
        $applyLink(address);
        return true;
      },
      COMMAND_PRIORITY_EDITOR,
    ),
    editor.registerCommand(
      PATCH_TEXT_STYLE_COMMAND,
      (patch) => {
        $patchSelectionStyle(patch);
        return true;
      },
      COMMAND_PRIORITY_EDITOR,
    ),
  );
}
