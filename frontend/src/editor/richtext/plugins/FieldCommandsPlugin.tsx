import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { registerFieldCommands } from '../fieldCommands';
import { useEffect } from 'react';

/** Makes the editor answer the field's own commands. */
export function FieldCommandsPlugin() {
  const [editor] = useLexicalComposerContext();
  useEffect(() => registerFieldCommands(editor), [editor]);
  return null;
}
