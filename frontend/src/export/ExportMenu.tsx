// The editor header's export control: the "Export" button and its menu, the
// HTML export's message line and the PDF item's busy state. Its status lives
// as long as the editor page, whether the menu is open or not.

import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { OpenExportedPath } from '../bridge/operations';
import { useNoteAppearance } from '../appearance/DocumentSettingsProvider';
import { geogebraScriptUrl } from '../editor/blocks/geogebraRules';
import { useBlockOps } from '../editor/context/BlockOpsContext';
import { useWarning } from '../editor/context/WarningChannel';
import { useToast } from '../services/ToastProvider';
import { exportAssets } from './exportAssets';
import { exportHtml, exportMathloom, exportPdf, type ExportServices, type MessageKind } from './exportFlows';
import { onMenuKeys } from '../ui/menuKeys';
import './exportMenu.css';

export const MESSAGE_CLEAR_MS = 5000;

interface Message {
  text: string;
  kind: MessageKind;
  openPath?: string;
}

function ExportIcon() {
  return (
    <svg width="18" height="18" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" strokeLinejoin="round" aria-hidden="true">
      <path d="M12 3v12" />
      <path d="m7 8 5-5 5 5" />
      <path d="M5 15v4a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2v-4" />
    </svg>
  );
}

export function ExportMenu({ fileName }: { fileName: string }) {
  const { getBlocks } = useBlockOps();
  const { documentSettings } = useNoteAppearance();
  const { showWarning } = useWarning();
  const { showToast } = useToast();
  const [open, setOpen] = useState(false);
  const [htmlBusy, setHtmlBusy] = useState(false);
  const [pdfBusy, setPdfBusy] = useState(false);
  const [message, setMessageState] = useState<Message | null>(null);
  const controlRef = useRef<HTMLDivElement>(null);
  const menuRef = useRef<HTMLDivElement>(null);
  const buttonRef = useRef<HTMLButtonElement>(null);

  // Every message clears itself; a newer one restarts the wait.
  useEffect(() => {
    if (!message) return;
    const timer = setTimeout(() => setMessageState(null), MESSAGE_CLEAR_MS);
    return () => clearTimeout(timer);
  }, [message]);

  useEffect(() => {
    if (!open) return;
    const onPointerDown = (event: Event) => {
      if (!(event.target instanceof Node) || !controlRef.current?.contains(event.target)) setOpen(false);
    };
    document.addEventListener('pointerdown', onPointerDown, true);
    menuRef.current?.querySelector<HTMLElement>('[role="menuitem"]:not(:disabled)')?.focus();
    return () => document.removeEventListener('pointerdown', onPointerDown, true);
  }, [open]);

  const services = useMemo<ExportServices>(
    () => ({
      loadAssets: exportAssets,
      geogebraScriptUrl: geogebraScriptUrl(),
      setMessage: (text, kind = 'info', openPath) => setMessageState(text === null ? null : { text, kind, openPath }),
      showWarning: (text) => showWarning(text, 'error', { kind: 'warning', feature: 'ui' }),
      showToast,
    }),
    [showWarning, showToast],
  );

  // The note as it is when the item is chosen, read from the block store (never from the page).
  const note = useCallback(() => ({ blocks: getBlocks(), name: fileName, settings: documentSettings }), [getBlocks, fileName, documentSettings]);

  const run = (busy: (value: boolean) => void, flow: () => Promise<void>) => {
    setOpen(false);
    buttonRef.current?.focus();
    busy(true);
    void flow().finally(() => busy(false));
  };

  const items = [
    { label: 'Export To HTML', disabled: htmlBusy, onSelect: () => run(setHtmlBusy, () => exportHtml(note(), services)) },
    { label: pdfBusy ? 'Exporting PDF…' : 'Export to PDF', disabled: pdfBusy, onSelect: () => run(setPdfBusy, () => exportPdf(note(), services)) },
    { label: 'Export .mathloom', disabled: false, onSelect: () => run(() => undefined, () => exportMathloom(note(), services)) },
  ];

  const onMenuKeyDown = (event: KeyboardEvent) =>
    onMenuKeys(event, menuRef.current, '[role="menuitem"]:not(:disabled)', () => {
      setOpen(false);
      buttonRef.current?.focus();
    });

  return (
    <div className="export-control" ref={controlRef}>
      <button
        ref={buttonRef}
        type="button"
        className="export-button"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen((was) => !was)}
      >
        <ExportIcon />
        <span>Export</span>
      </button>
      {open && (
        <div
          ref={menuRef}
          className="export-menu"
          role="menu"
          aria-label="Export"
          onKeyDown={onMenuKeyDown}
          // Tab, or a click elsewhere that takes the focus, closes it as any menu.
          onBlur={(event) => {
            if (!(event.relatedTarget instanceof Node) || !controlRef.current?.contains(event.relatedTarget)) setOpen(false);
          }}
        >
          {items.map((item) => (
            <button key={item.label} type="button" role="menuitem" tabIndex={-1} className="export-menu-item" disabled={item.disabled} onClick={item.onSelect}>
              {item.label}
            </button>
          ))}
        </div>
      )}
      {message && (
        <div className={`export-message ${message.kind}`} role="status">
          <span className="export-message-text">{message.text}</span>
          {message.kind === 'success' && message.openPath && (
            <button type="button" className="export-message-open" aria-label="Open exported HTML" onClick={() => void OpenExportedPath(message.openPath!)}>
              Open
            </button>
          )}
          <button type="button" className="export-message-close" aria-label="Close message" onClick={() => setMessageState(null)}>
            ×
          </button>
        </div>
      )}
    </div>
  );
}
