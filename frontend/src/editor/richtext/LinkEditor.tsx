// The one-line link editor shown in the floating toolbar.

import type { LexicalEditor } from 'lexical';
import { useState } from 'react';
import { useEditorContext } from '../context/EditorContext';
import { applyLink, getCurrentLink } from './commands';

export const LINK_PLACEHOLDER = 'Your link here, e.g. https://example.com';

export function LinkEditor({ editor }: { editor: LexicalEditor }) {
  const { closeLinkEditor } = useEditorContext();
  const [address, setAddress] = useState(() => getCurrentLink(editor));

  const finish = (apply: string | null) => {
    if (apply !== null) applyLink(editor, apply);
    closeLinkEditor();
    editor.focus();
  };

  return (
    <div className="floating-link-editor">
      <input
        className="link-input"
        autoFocus
        value={address}
        placeholder={LINK_PLACEHOLDER}
        onChange={(e) => setAddress(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter') {
            e.preventDefault();
            e.stopPropagation();
            finish(address);
          } else if (e.key === 'Escape') {
            e.preventDefault();
            e.stopPropagation();
            finish(null);
          }
        }}
      />
      <button type="button" title="Apply link" aria-label="Apply link" onMouseDown={(e) => e.preventDefault()} onClick={() => finish(address)}>
        ✓
      </button>
      <button type="button" title="Remove link" aria-label="Remove link" onMouseDown={(e) => e.preventDefault()} onClick={() => finish('')}>
        🗑
      </button>
    </div>
  );
}
