import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { $getSelection, $isRangeSelection, $isTextNode } from 'lexical';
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

/**
 * What the formats at a caret depend on besides the elements around it, or
 * null for a selection over text. While no element changes, an equal key
 * means equal formats, so typing in a text does not compute them again.
 */
function $caretKey(): string | null {
  const selection = $getSelection();
  if (!$isRangeSelection(selection) || !selection.isCollapsed()) return null;
  const { anchor } = selection;
  const node = anchor.getNode();
  const own = $isTextNode(node) ? `${node.getFormat()}|${node.getStyle()}` : '';
  // At offset 0 the list type is read from the node before the caret.
  return `${anchor.key}|${anchor.type}|${anchor.offset === 0}|${selection.format}|${selection.style}|${own}`;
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
    let lastCaret: string | null = null;
    const publish = (elementsChanged: boolean) => {
      const state = editor.getEditorState();
      const caret = state.read($caretKey);
      if (last && caret !== null && caret === lastCaret && !elementsChanged) return;
      lastCaret = caret;
      const formats = state.read(() => $computeActiveFormats(headingRef.current));
      if (last && sameFormats(last, formats)) return;
      last = formats;
      updateEditorFormats(formats);
    };
    publish(true);
    // An element marked dirty for its own sake (not only for a changed child) may change alignment, list or quote.
    return editor.registerUpdateListener(({ dirtyElements }) => publish([...dirtyElements.values()].some(Boolean)));
  }, [editor, heading, updateEditorFormats]);
  return null;
}
