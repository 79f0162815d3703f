// A rich-text field of a block: stored HTML shown with its mathematics, edited
// in place after a double-click.

import { RENDER_FAILURE_KIND } from '../../reporter/errorReporter';
import 'katex/dist/katex.min.css';
import './richtext.css';
import { useCallback, useEffect, useRef, useState, type FocusEvent } from 'react';
import { useWarning } from '../context/WarningChannel';
import { FieldEditor } from './FieldEditor';
import { FieldErrorBoundary } from './FieldErrorBoundary';
import { FieldView } from './FieldView';
import { LinkHoverPreview } from './LinkHoverPreview';

/** Where focus may go without the field leaving edit mode. */
export const KEEPS_FOCUS_SELECTOR = '.text-tools, .color-panel, .floating-toolbar';

/** What a mouse press may hit without ending the block's editing. */
export const KEEPS_EDITING_SELECTOR = [
  'button',
  'input',
  'textarea',
  'select',
  'label',
  '[contenteditable="true"]',
  '.floating-toolbar',
  '.side-toolbar-collapse',
  '.font-item',
  '.skin-item',
  '.divider-card',
  '.divider-settings',
].join(', ');

export { RENDER_FAILURE_KIND };

export interface RichTextFieldProps {
  value: string;
  onChange: (html: string) => void;
  className?: string;
  heading?: string;
  onEditStateChange?: (editing: boolean) => void;
  blockId?: number | null;
  parentId?: number | null;
  blockType?: string | null;
}

export function RichTextField({
  value,
  onChange,
  className = 'box-content',
  heading = 'paragraph',
  onEditStateChange,
  blockId = null,
  parentId = null,
  blockType = null,
}: RichTextFieldProps) {
  const { showWarning } = useWarning();
  const [editing, setEditing] = useState(false);
  const [editorGeneration, setEditorGeneration] = useState(0);
  const wrapper = useRef<HTMLDivElement>(null);
  const ownValue = useRef(value);
  const onEditStateRef = useRef(onEditStateChange);
  onEditStateRef.current = onEditStateChange;

  const enter = useCallback(() => {
    ownValue.current = value;
    setEditing(true);
    onEditStateRef.current?.(true);
  }, [value]);

  const leave = useCallback(() => {
    setEditing(false);
    onEditStateRef.current?.(false);
  }, []);

  // A value that changes from outside while editing (not our own write) replaces the editor.
  useEffect(() => {
    if (!editing || value === ownValue.current) return;
    ownValue.current = value;
    setEditorGeneration((n) => n + 1);
  }, [editing, value]);

  const write = useCallback(
    (html: string) => {
      ownValue.current = html;
      onChange(html);
    },
    [onChange],
  );

  const onBlur = (event: FocusEvent<HTMLDivElement>) => {
    if (!editing) return;
    const to = event.relatedTarget as Element | null;
    if (to && (wrapper.current?.contains(to) || to.closest(KEEPS_FOCUS_SELECTOR))) return;
    // Without a new owner, focus went nowhere on the page (left only when the
    // window itself still has it: switching windows keeps the field open).
    if (!to && !document.hasFocus()) return;
    leave();
  };

  // A mouse press outside the block ends its editing.
  useEffect(() => {
    if (!editing) return;
    const press = (event: MouseEvent) => {
      const field = wrapper.current;
      const target = event.target as Element | null;
      if (!field || !target) return;
      const block = field.closest('[data-block-id]') ?? field;
      if (block.contains(target) || target.closest?.(KEEPS_EDITING_SELECTOR)) return;
      (document.activeElement as HTMLElement | null)?.blur?.();
      leave();
    };
    document.addEventListener('mousedown', press, true);
    return () => document.removeEventListener('mousedown', press, true);
  }, [editing, leave]);

  const reportFailure = useCallback(
    (error: Error) => showWarning(`Editor error: ${error.message}`, 'error', { kind: RENDER_FAILURE_KIND, feature: 'editor', phase: 'render' }),
    [showWarning],
  );
  const reportFrameworkError = useCallback((error: Error) => showWarning(`Editor error: ${error.message}`, 'error'), [showWarning]);

  return (
    <div ref={wrapper} className="rich-text-field" onBlur={onBlur}>
      <FieldErrorBoundary onError={reportFailure}>
        {editing ? (
          <FieldEditor
            key={editorGeneration}
            value={value}
            heading={heading}
            className={className}
            blockId={blockId}
            parentId={parentId}
            blockType={blockType}
            onChange={write}
            onFrameworkError={reportFrameworkError}
          />
        ) : (
          <FieldView value={value} className={className} onEnterEdit={enter} />
        )}
      </FieldErrorBoundary>
      <LinkHoverPreview containerRef={wrapper} />
    </div>
  );
}
