// Plugins of a field's editor in edit mode, each wiring one behaviour.

import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { HeadingNode } from '@lexical/rich-text';
import { mergeRegister } from '@lexical/utils';
import {
  $getRoot,
  $getSelection,
  $isRangeSelection,
  CAN_REDO_COMMAND,
  CAN_UNDO_COMMAND,
  COMMAND_PRIORITY_LOW,
  COMMAND_PRIORITY_NORMAL,
  INDENT_CONTENT_COMMAND,
  INSERT_TAB_COMMAND,
  KEY_DOWN_COMMAND,
  KEY_ESCAPE_COMMAND,
  KEY_TAB_COMMAND,
  OUTDENT_CONTENT_COMMAND,
  ParagraphNode,
  REDO_COMMAND,
  UNDO_COMMAND,
  type LexicalNode,
} from 'lexical';
import { useEffect, useRef } from 'react';
import { useEditorContext, type ActiveFormats } from '../context/EditorContext';
import { $computeActiveFormats } from './activeFormats';
import { $exportFieldHtml } from './fieldHtml';
import { textColourOf, caretColourOf } from './gradients';
import { $shapeHeadings, $shapeTopLevelNode, isHeadingLevel } from './headingShape';
import { formatList, toggleQuote } from './commands';
import { registerFieldCommands } from './fieldCommands';
import { $selectedTextNodes } from './selectionStyle';
import { $splitAfterLineBreak, $tabAction } from './tabKey';
import { formatText } from './textCommands';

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

/** Tab and Shift+Tab: indentation at the start of a block, a tab character elsewhere. */
export function TabKeyPlugin() {
  const [editor] = useLexicalComposerContext();
  useEffect(
    () =>
      editor.registerCommand(
        KEY_TAB_COMMAND,
        (event) => {
          const action = $tabAction(event.shiftKey);
          if (action === 'none') return false;
          event.preventDefault();
          if (action === 'split-after-break') {
            $splitAfterLineBreak();
            return true;
          }
          const command = action === 'indent' ? INDENT_CONTENT_COMMAND : action === 'outdent' ? OUTDENT_CONTENT_COMMAND : INSERT_TAB_COMMAND;
          return editor.dispatchCommand(command, undefined as never);
        },
        COMMAND_PRIORITY_LOW,
      ),
    [editor],
  );
  return null;
}

/** Shortcuts beyond the framework's own bold, italic, underline, undo and redo. */
export function ShortcutsPlugin() {
  const [editor] = useLexicalComposerContext();
  const { openLinkEditor } = useEditorContext();
  useEffect(
    () =>
      editor.registerCommand(
        KEY_DOWN_COMMAND,
        (event) => {
          if (!(event.ctrlKey || event.metaKey) || event.altKey) return false;
          const key = event.key.toLowerCase();
          let act: (() => void) | null = null;
          if (event.shiftKey && key === 'x') act = () => formatText(editor, 'strikethrough');
          else if (!event.shiftKey && key === 'e') act = () => formatText(editor, 'code');
          else if (key === "'") act = () => toggleQuote(editor);
          else if (key === 'k' && !event.shiftKey) {
            act = () => {
              if ((window.getSelection()?.toString() ?? '').trim() !== '') openLinkEditor();
            };
          } else if (event.shiftKey && (key === '&' || event.code === 'Digit7')) act = () => formatList(editor, 'ol');
          else if (event.shiftKey && (key === '*' || event.code === 'Digit8')) act = () => formatList(editor, 'ul');
          if (!act) return false;
          event.preventDefault();
          act();
          return true;
        },
        COMMAND_PRIORITY_NORMAL,
      ),
    [editor, openLinkEditor],
  );
  return null;
}

/** Escape gives up the focus, which ends edit mode. */
export function EscapePlugin() {
  const [editor] = useLexicalComposerContext();
  useEffect(
    () =>
      editor.registerCommand(
        KEY_ESCAPE_COMMAND,
        () => {
          editor.blur();
          editor.getRootElement()?.blur();
          return true;
        },
        COMMAND_PRIORITY_LOW,
      ),
    [editor],
  );
  return null;
}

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

/** Makes the editor answer the field's own commands. */
export function FieldCommandsPlugin() {
  const [editor] = useLexicalComposerContext();
  useEffect(() => registerFieldCommands(editor), [editor]);
  return null;
}

/** Puts the caret into the editor when edit mode begins. */
export function FocusOnMountPlugin() {
  const [editor] = useLexicalComposerContext();
  useEffect(() => {
    editor.focus();
  }, [editor]);
  return null;
}
