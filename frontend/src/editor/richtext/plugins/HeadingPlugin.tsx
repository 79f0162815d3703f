import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { HeadingNode } from '@lexical/rich-text';
import { mergeRegister } from '@lexical/utils';
import { $getRoot, COMMAND_PRIORITY_HIGH, ParagraphNode, type LexicalNode } from 'lexical';
import { useEffect, useRef } from 'react';
import { $shapeHeadings, $shapeTopLevelNode, isHeadingLevel } from '../headingShape';
import { FORMAT_LIST_COMMAND, INSERT_COMMAND_OF_KIND } from '../listCommands';

/** Keeps the top level shaped by the block's heading while the text is edited; a heading holds no lists. */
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
    const refuse = () => true;
    return mergeRegister(
      editor.registerNodeTransform(ParagraphNode, shape),
      editor.registerNodeTransform(HeadingNode, shape),
      // Every way a list can be made, whether from a button, a shortcut or the framework itself.
      editor.registerCommand(FORMAT_LIST_COMMAND, refuse, COMMAND_PRIORITY_HIGH),
      ...Object.values(INSERT_COMMAND_OF_KIND).map((command) => editor.registerCommand(command, refuse, COMMAND_PRIORITY_HIGH)),
    );
  }, [editor, heading]);
  return null;
}
