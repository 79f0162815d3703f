import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { $exportFieldHtml } from '../fieldHtml';
import { useEffect, useRef } from 'react';

/** Runs `work` once the frame that shows the current change has been painted. */
function afterNextPaint(work: () => void): () => void {
  if (typeof requestAnimationFrame !== 'function') {
    const timer = setTimeout(work, 0);
    return () => clearTimeout(timer);
  }
  let timer: ReturnType<typeof setTimeout> | null = null;
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(work, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    if (timer !== null) clearTimeout(timer);
  };
}

/**
 * Writes the field back after its changes. The HTML export and the block
 * store's update (and the re-render it causes) run after the keystroke's own
 * frame is painted, once for all the changes made meanwhile, so typing in a
 * long field shows each key at once; leaving edit mode writes what is pending.
 */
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
    let cancelPending: (() => void) | null = null;
    const write = () => {
      cancelPending = null;
      const html = editor.getEditorState().read(() => $exportFieldHtml(editor));
      if (html === last) return;
      last = html;
      onChangeRef.current(html);
    };
    const unregister = editor.registerUpdateListener(({ dirtyElements, dirtyLeaves }) => {
      // Selection moves change no node and cannot change the HTML.
      if (dirtyElements.size === 0 && dirtyLeaves.size === 0) return;
      cancelPending ??= afterNextPaint(write);
    });
    return () => {
      unregister();
      if (cancelPending) {
        cancelPending();
        write();
      }
    };
  }, [editor]);
  return null;
}
