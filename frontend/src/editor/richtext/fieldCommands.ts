// Makes an editor answer the field's own commands. Each command is declared
// beside its handler (lists, quotes, links, text style); this module only
// binds them, so no command module depends on another through it.

import { mergeRegister } from '@lexical/utils';
import { COMMAND_PRIORITY_EDITOR, type LexicalCommand, type LexicalEditor } from 'lexical';
import { $toggleQuote, TOGGLE_QUOTE_COMMAND } from './blockCommands';
import { $applyLink, APPLY_LINK_COMMAND } from './linkCommands';
import { $formatList, FORMAT_LIST_COMMAND } from './listCommands';
import { $patchSelectionStyle, PATCH_TEXT_STYLE_COMMAND } from './styleCommands';

export function registerFieldCommands(editor: LexicalEditor): () => void {
  const answer = <P>(command: LexicalCommand<P>, handle: (payload: P) => void) =>
    editor.registerCommand(
      command,
      (payload) => {
        handle(payload);
        return true;
      },
      COMMAND_PRIORITY_EDITOR,
    );
  return mergeRegister(
    answer(FORMAT_LIST_COMMAND, (kind) => $formatList(editor, kind)),
    answer(TOGGLE_QUOTE_COMMAND, () => $toggleQuote()),
    answer(APPLY_LINK_COMMAND, (address) => $applyLink(address)),
    answer(PATCH_TEXT_STYLE_COMMAND, (patch) => $patchSelectionStyle(patch)),
  );
}
