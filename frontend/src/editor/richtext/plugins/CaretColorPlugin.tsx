import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { $selectedTextNodes } from '../selectionStyle';
import { $getSelection, $isRangeSelection } from 'lexical';
import { useEffect } from 'react';
import { textColourOf, caretColourOf } from '../gradients';

/** The caret takes the colour of the text it writes, or the caret colour of its gradient. */
export function CaretColorPlugin() {
  const [editor] = useLexicalComposerContext();
  useEffect(
    () =>
      editor.registerUpdateListener(({ editorState }) => {
        const caret = editorState.read(() => {
          const selection = $getSelection();
          if (!$isRangeSelection(selection)) return '';
          const own = textColourOf(selection.style);
          if (own) return caretColourOf(own);
          for (const node of $selectedTextNodes(selection)) {
            const colour = textColourOf(node.getStyle());
            if (colour) return caretColourOf(colour);
          }
          return '';
        });
        const root = editor.getRootElement();
        if (root && root.style.caretColor !== caret) root.style.caretColor = caret;
      }),
    [editor],
  );
  return null;
}
