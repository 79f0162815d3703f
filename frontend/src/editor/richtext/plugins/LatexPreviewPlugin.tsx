// Typesets the formula at the caret in a box just above it while a field is edited.

import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { mergeRegister } from '@lexical/utils';
import katex from 'katex';
import { $getSelection, $isRangeSelection, $isTextNode, COMMAND_PRIORITY_CRITICAL, KEY_ESCAPE_COMMAND, type LexicalEditor } from 'lexical';
import { useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { findFormulaAtCaret, type FormulaAtCaret } from '../../../math/formulaAtCaret';
import { MATH_ERROR_COLOR } from '../../../math/typesetMath';

interface CaretFormula extends FormulaAtCaret {
  nodeKey: string;
}

interface Preview {
  id: string;
  html: string;
  left: number;
  top: number;
}

const formulaId = (f: CaretFormula) => `${f.nodeKey}:${f.start}:${f.left}`;

function $formulaAtCaret(): CaretFormula | null {
  const selection = $getSelection();
  if (!$isRangeSelection(selection)) return null;
  const node = selection.anchor.getNode();
  if (!$isTextNode(node)) return null;
  const found = findFormulaAtCaret(node.getTextContent(), selection.anchor.offset);
  return found && { ...found, nodeKey: node.getKey() };
}

/** The page box of a formula's source text, or null when it cannot be measured. */
function measure(editor: LexicalEditor, formula: CaretFormula): DOMRect | null {
  const element = editor.getElementByKey(formula.nodeKey);
  const walker = element && document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
  const text = walker?.nextNode() as Text | null;
  if (!text || formula.end > text.length) return null;
  const range = document.createRange();
  range.setStart(text, formula.start);
  range.setEnd(text, formula.end);
  if (typeof range.getBoundingClientRect !== 'function') return null;
  const rect = range.getBoundingClientRect();
  return rect.width === 0 && rect.height === 0 ? null : rect;
}

export function LatexPreviewPlugin() {
  const [editor] = useLexicalComposerContext();
  const [preview, setPreview] = useState<Preview | null>(null);
  const shown = useRef<string | null>(null);
  const dismissed = useRef<string | null>(null);
  const frame = useRef(0);

  useEffect(() => {
    const refresh = () => {
      const formula = editor.getEditorState().read($formulaAtCaret);
      if (!formula) dismissed.current = null;
      const id = formula && formulaId(formula);
      const rect = formula && id !== dismissed.current ? measure(editor, formula) : null;
      if (!formula || !id || !rect) {
        // Most updates happen away from a formula: nothing to hide then.
        if (shown.current !== null) setPreview(null);
        shown.current = null;
        return;
      }
      shown.current = id;
      const html = katex.renderToString(formula.latex, {
        displayMode: formula.display,
        throwOnError: false,
        errorColor: MATH_ERROR_COLOR,
      });
      setPreview({ id, html, left: rect.left, top: rect.top });
    };
    const onScroll = () => {
      cancelAnimationFrame(frame.current);
      frame.current = requestAnimationFrame(refresh);
    };
    window.addEventListener('scroll', onScroll, true);
    const unregister = mergeRegister(
      editor.registerUpdateListener(refresh),
      editor.registerCommand(
        KEY_ESCAPE_COMMAND,
        (event) => {
          if (!shown.current) return false;
          event.preventDefault();
          event.stopPropagation();
          dismissed.current = shown.current;
          shown.current = null;
          setPreview(null);
          return true;
        },
        COMMAND_PRIORITY_CRITICAL,
      ),
    );
    return () => {
      cancelAnimationFrame(frame.current);
      window.removeEventListener('scroll', onScroll, true);
      unregister();
    };
  }, [editor]);

  if (!preview) return null;
  return createPortal(
    <div
      className="latex-preview-box"
      style={{ position: 'fixed', left: preview.left, top: preview.top, transform: 'translateY(-100%)', zIndex: 1000 }}
      dangerouslySetInnerHTML={{ __html: preview.html }}
    />,
    document.body,
  );
}
