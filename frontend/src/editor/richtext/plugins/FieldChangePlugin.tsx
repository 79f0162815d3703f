import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { useEffect, useRef } from 'react';
import { usePendingEdits } from '../../context/BlockOpsContext';
import { $exportFieldHtml } from '../fieldHtml';

/**
 * How long the typing must pause before a field writes its text back. Below
 * the block history's merge window, so a burst of typing written in pieces
 * still forms one undo step.
 */
export const FIELD_WRITE_PAUSE_MS = 250;

/**
 * Writes the field back after its changes. Turning the field into HTML and
 * updating the block store (with the re-render and the save cycle that
 * follow) waits until the typing pauses, once for all the changes made
 * meanwhile, so a keystroke costs no more than the editor's own update.
 * Until then the change is registered with the page's pending edits, which
 * anything reading the note (a save, a block operation) flushes first;
 * leaving edit mode writes what is pending.
 */
export function FieldChangePlugin({ onChange }: { onChange: (html: string) => void }) {
  const [editor] = useLexicalComposerContext();
  const pendingEdits = usePendingEdits();
  const onChangeRef = useRef(onChange);
  onChangeRef.current = onChange;
  useEffect(() => {
    // What loading produced counts as the field's value: nothing is written
    // until the content differs from it, so entering edit mode, selection
    // changes and other updates that change nothing are not changes. (Telling
    // them apart by their update tags is not enough: a change made while a
    // tagged update is pending is batched into it.)
    let last = editor.getEditorState().read(() => $exportFieldHtml(editor));
    let timer: ReturnType<typeof setTimeout> | null = null;
    let withdraw: (() => void) | null = null;
    const pending = () => withdraw !== null;
    const write = () => {
      if (timer !== null) clearTimeout(timer);
      timer = null;
      withdraw?.();
      withdraw = null;
      const html = editor.getEditorState().read(() => $exportFieldHtml(editor));
      if (html === last) return;
      last = html;
      onChangeRef.current(html);
    };
    const unregister = editor.registerUpdateListener(({ dirtyElements, dirtyLeaves }) => {
      // Selection moves change no node and cannot change the HTML.
      if (dirtyElements.size === 0 && dirtyLeaves.size === 0) return;
      if (!pending()) withdraw = pendingEdits?.add(write) ?? (() => {});
      if (timer !== null) clearTimeout(timer);
      timer = setTimeout(write, FIELD_WRITE_PAUSE_MS);
    });
    return () => {
      unregister();
      if (pending()) write();
    };
  }, [editor, pendingEdits]);
  return null;
}
