import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { COMMAND_PRIORITY_NORMAL, KEY_DOWN_COMMAND } from 'lexical';
import { useEffect } from 'react';
import { useEditorContext } from '../../context/EditorContext';
import { findKeyBinding } from '../../keymap';
import { FIELD_KEYMAP } from '../fieldKeymap';

/** Answers the shortcuts of the field's keymap. */
export function ShortcutsPlugin() {
  const [editor] = useLexicalComposerContext();
  const { openLinkEditor } = useEditorContext();
  useEffect(
    () =>
      editor.registerCommand(
        KEY_DOWN_COMMAND,
        (event) => {
          const binding = findKeyBinding(FIELD_KEYMAP, event);
          if (!binding) return false;
          event.preventDefault();
          binding.run({ editor, openLinkEditor });
          return true;
        },
        COMMAND_PRIORITY_NORMAL,
      ),
    [editor, openLinkEditor],
  );
  return null;
}
