// The small toolbar above a text selection in the field being edited.

import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { useEditorContext } from '../context/EditorContext';
import { toggleQuote } from './commands';
import { FontFamilySelect, FontSizeSelect } from './FontControls';
import { LinkEditor } from './LinkEditor';
import { formatText, type TextFormat } from './textCommands';

interface Anchor {
  left: number;
  top: number;
}

/** The selection's box when it holds visible text inside `root`. */
function selectedTextBox(root: HTMLElement | null): Anchor | null {
  const selection = window.getSelection();
  if (!root || !selection || selection.rangeCount === 0 || selection.isCollapsed) return null;
  if (!root.contains(selection.anchorNode) || selection.toString().trim() === '') return null;
  const range = selection.getRangeAt(0);
  if (typeof range.getBoundingClientRect !== 'function') return null;
  const rect = range.getBoundingClientRect();
  return { left: rect.left + rect.width / 2, top: rect.top };
}

function ToolbarButton({ title, active, onPress, children }: { title: string; active?: boolean; onPress: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      aria-pressed={active ?? false}
      className={active ? 'toolbar-button active' : 'toolbar-button'}
      // Keep the focus, and so the selection, in the editor.
      onMouseDown={(e) => e.preventDefault()}
      onClick={onPress}
    >
      {children}
    </button>
  );
}

export function FloatingToolbarPlugin() {
  const [editor] = useLexicalComposerContext();
  const { activeFormats, linkEditorOpen, openLinkEditor } = useEditorContext();
  const [anchor, setAnchor] = useState<Anchor | null>(null);
  const pressed = useRef(false);
  const frame = useRef(0);

  const recompute = useCallback(() => {
    cancelAnimationFrame(frame.current);
    // A caret shows no toolbar: there is nothing to measure, so no frame is
    // asked for (each keystroke would otherwise cost the page one more).
    if (!linkEditorOpenRef.current && window.getSelection()?.isCollapsed !== false) {
      setAnchor(null);
      return;
    }
    frame.current = requestAnimationFrame(() => {
      if (pressed.current) {
        setAnchor(null);
        return;
      }
      const box = selectedTextBox(editor.getRootElement());
      // While the link editor has the focus the selection is not in the page; keep the place.
      setAnchor((previous) => (box ? box : linkEditorOpenRef.current ? previous : null));
    });
  }, [editor]);
  const linkEditorOpenRef = useRef(linkEditorOpen);
  linkEditorOpenRef.current = linkEditorOpen;

  useEffect(() => {
    const root = editor.getRootElement();
    const release = () => {
      if (!pressed.current) return;
      pressed.current = false;
      recompute();
    };
    const press = (event: PointerEvent) => {
      if (event.button !== 0) return;
      pressed.current = true;
      setAnchor(null);
    };
    const listeners: Array<[EventTarget | null, string, EventListener, boolean?]> = [
      [root, 'pointerdown', press as EventListener],
      [window, 'pointerup', release],
      [window, 'pointercancel', release],
      [window, 'blur', release],
      [document, 'selectionchange', recompute],
      [window, 'scroll', recompute, true],
    ];
    for (const [target, type, listener, capture] of listeners) target?.addEventListener(type, listener, capture);
    const unregister = editor.registerUpdateListener(recompute);
    recompute();
    return () => {
      cancelAnimationFrame(frame.current);
      for (const [target, type, listener, capture] of listeners) target?.removeEventListener(type, listener, capture);
      unregister();
    };
  }, [editor, recompute]);

  if (!anchor) return null;
  const format = (f: TextFormat) => () => formatText(editor, f);
  return createPortal(
    <div
      className="floating-toolbar"
      style={{ position: 'fixed', left: anchor.left, top: anchor.top, transform: 'translate(-50%, -100%)', zIndex: 1000 }}
      onMouseDown={(e) => {
        const tag = (e.target as HTMLElement).tagName;
        if (tag !== 'SELECT' && tag !== 'OPTION' && tag !== 'INPUT') e.preventDefault();
      }}
    >
      {linkEditorOpen ? (
        <LinkEditor editor={editor} />
      ) : (
        <>
          <ToolbarButton title="Bold (Ctrl+B)" active={activeFormats.bold} onPress={format('bold')}>
            <b>B</b>
          </ToolbarButton>
          <ToolbarButton title="Italic (Ctrl+I)" active={activeFormats.italic} onPress={format('italic')}>
            <i>I</i>
          </ToolbarButton>
          <ToolbarButton title="Underline (Ctrl+U)" active={activeFormats.underline} onPress={format('underline')}>
            <u>U</u>
          </ToolbarButton>
          <FontFamilySelect />
          <FontSizeSelect />
          <span className="floating-toolbar-divider" />
          <ToolbarButton title="Link (Ctrl+K)" active={activeFormats.link} onPress={openLinkEditor}>
            🔗
          </ToolbarButton>
          <ToolbarButton title="Inline code (Ctrl+E)" active={activeFormats.code} onPress={format('code')}>
            {'</>'}
          </ToolbarButton>
          <ToolbarButton title="Quote (Ctrl+')" active={activeFormats.quote} onPress={() => toggleQuote(editor)}>
            ❝
          </ToolbarButton>
        </>
      )}
    </div>,
    document.body,
  );
}
