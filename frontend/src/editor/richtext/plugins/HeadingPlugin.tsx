import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { HeadingNode } from '@lexical/rich-text';
import { mergeRegister } from '@lexical/utils';
import { $getRoot, ParagraphNode, type LexicalNode } from 'lexical';
import { useEffect, useRef } from 'react';
import { $shapeHeadings, $shapeTopLevelNode, isHeadingLevel } from '../headingShape';

/** Keeps the top level shaped by the block's heading while the text is edited. */
export function HeadingPlugin({ heading }: { heading: string }) {
  const [editor] = useLexicalComposerContext();
  const loadedWith = useRef(heading);
  useEffect(() => {
    if (loadedWith.current === heading) return;
    loadedWith.current = heading;
    editor.update(() => $shapeHeadings(heading));
  }, [editor, heading]);
  useEffect(() => {
    if (!isHeadingLevel(heading)) return;
    const shape = (node: LexicalNode) => {
      if (node.getParent()?.is($getRoot())) $shapeTopLevelNode(node, heading);
    };
    return mergeRegister(editor.registerNodeTransform(ParagraphNode, shape), editor.registerNodeTransform(HeadingNode, shape));
  }, [editor, heading]);
  return null;
}
