import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { $exportFieldHtml } from '../fieldHtml';
import { useEffect, useRef } from 'react';

/** Writes the field back after every change. */
export function FieldChangePlugin({ onChange }: { onChange: (html: string) => void }) {
  const [editor] = useLexicalComposerContext();
  const onChangeRef = useRef(onChange);
  onChangeRef.current = onChange;
  useEffect(() => {
    // What loading produced counts as the field's value: nothing is written
    // until the content differs from it, so entering edit mode, selection
    // changes and other updates that change nothing are not changes. (Telling
    // them apart by their update tags is not enough: a change made while a
    // tagged update is pending is batched into it.)
    let last = editor.getEditorState().read(() => $exportFieldHtml(editor));
    return editor.registerUpdateListener(({ editorState }) => {
      const html = editorState.read(() => $exportFieldHtml(editor));
      if (html === last) return;
      last = html;
      onChangeRef.current(html);
    });
  }, [editor]);
  return null;
}
