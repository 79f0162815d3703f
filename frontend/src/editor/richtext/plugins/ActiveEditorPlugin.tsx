import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { $computeActiveFormats } from '../activeFormats';
import { useEffect, useRef } from 'react';
import { useEditorContext, type ActiveFormats } from '../../context/EditorContext';

export interface ActiveEditorPluginProps {
  blockId: number | null;
  parentId: number | null;
  blockType: string | null;
  heading: string;
}

function sameFormats(a: ActiveFormats, b: ActiveFormats): boolean {
  return (Object.keys(a) as (keyof ActiveFormats)[]).every((k) => a[k] === b[k]);
}

/** Makes this editor the active one and publishes the formats at its selection. */
export function ActiveEditorPlugin({ blockId, parentId, blockType, heading }: ActiveEditorPluginProps) {
  const [editor] = useLexicalComposerContext();
  const { setEditorTarget, clearEditorTarget, updateEditorFormats } = useEditorContext();
  const headingRef = useRef(heading);
  headingRef.current = heading;

  useEffect(() => {
    setEditorTarget({ blockId, parentId, type: blockType, heading: headingRef.current, editor });
    return () => clearEditorTarget(editor);
  }, [editor, blockId, parentId, blockType, setEditorTarget, clearEditorTarget]);

  useEffect(() => {
    let last: ActiveFormats | null = null;
    const publish = () => {
      const formats = editor.getEditorState().read(() => $computeActiveFormats(headingRef.current));
      if (last && sameFormats(last, formats)) return;
      last = formats;
      updateEditorFormats(formats);
    };
    publish();
    return editor.registerUpdateListener(publish);
  }, [editor, heading, updateEditorFormats]);
  return null;
}
