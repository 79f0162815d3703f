import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { COMMAND_PRIORITY_LOW, INDENT_CONTENT_COMMAND, INSERT_TAB_COMMAND, KEY_TAB_COMMAND, OUTDENT_CONTENT_COMMAND } from 'lexical';
import { useEffect } from 'react';
import { $splitAfterLineBreak, $tabAction } from '../tabKey';

/** Tab and Shift+Tab: indentation at the start of a block, a tab character elsewhere. */
export function TabKeyPlugin() {
  const [editor] = useLexicalComposerContext();
  useEffect(
    () =>
      editor.registerCommand(
        KEY_TAB_COMMAND,
        (event) => {
          const action = $tabAction(event.shiftKey);
          if (action === 'none') return false;
          event.preventDefault();
          if (action === 'split-after-break') {
            $splitAfterLineBreak();
            return true;
          }
          const command = action === 'indent' ? INDENT_CONTENT_COMMAND : action === 'outdent' ? OUTDENT_CONTENT_COMMAND : INSERT_TAB_COMMAND;
          return editor.dispatchCommand(command, undefined as never);
        },
        COMMAND_PRIORITY_LOW,
      ),
    [editor],
  );
  return null;
}
