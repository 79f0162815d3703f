import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { mergeRegister } from '@lexical/utils';
import { CAN_REDO_COMMAND, CAN_UNDO_COMMAND, COMMAND_PRIORITY_LOW, REDO_COMMAND, UNDO_COMMAND } from 'lexical';
import { useEffect } from 'react';
import { useEditorContext } from '../../context/EditorContext';

/** Publishes this field's undo history for the page's undo and redo buttons. */
export function TextHistoryPlugin() {
  const [editor] = useLexicalComposerContext();
  const { setTextHistory } = useEditorContext();
  useEffect(() => {
    const state = { canUndo: false, canRedo: false };
    const undo = () => editor.dispatchCommand(UNDO_COMMAND, undefined);
    const redo = () => editor.dispatchCommand(REDO_COMMAND, undefined);
    const publish = () => setTextHistory({ undo, redo, ...state });
    publish();
    const follow = (command: typeof CAN_UNDO_COMMAND, key: keyof typeof state) =>
      editor.registerCommand(
        command,
        (value) => {
          if (value !== state[key]) {
            state[key] = value;
            publish();
          }
          return false;
        },
        COMMAND_PRIORITY_LOW,
      );
    const unregister = mergeRegister(follow(CAN_UNDO_COMMAND, 'canUndo'), follow(CAN_REDO_COMMAND, 'canRedo'));
    return () => {
      unregister();
      setTextHistory(null);
    };
  }, [editor, setTextHistory]);
  return null;
}
