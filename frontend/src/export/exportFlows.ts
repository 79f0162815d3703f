// The three exports of the editor's export menu, as plain async functions
// over what they need, so each step and message can be followed (and tested)
// without the page around them.

import type { BlockData, DocumentSettings } from '../bridge/types';
import {
  ExportPDFNative,
  OpenExportedPath,
  PromptSaveDialog,
  PromptSaveFileDialog,
  SaveFile,
  SaveTextFile,
} from '../bridge/operations';
import type { BlockList } from '../editor/model/types';
import { generateExportPage, type ExportAssets } from './exportPage';

export const EMPTY_HTML_MESSAGE = '⚠️ No content to export! Please add some blocks first.';
export const EMPTY_NOTE_MESSAGE = 'No content to export. Please add some blocks first.';
export const GENERATING_HTML_MESSAGE = '⏳ Generating HTML file...';
export const HTML_ERROR_PREFIX = '❌ An error has occured：';

export type MessageKind = 'info' | 'success' | 'error';

/** What an export knows of the open note. */
export interface ExportNote {
  readonly blocks: BlockList;
  readonly name: string;
  readonly settings: DocumentSettings;
}

/** How an export talks to the user and reaches the page's assets. */
export interface ExportServices {
  loadAssets(): Promise<ExportAssets>;
  geogebraScriptUrl: string;
  setMessage(text: string | null, kind?: MessageKind, openPath?: string): void;
  showWarning(message: string): void;
  showToast(message: string, type: 'info' | 'success' | 'error'): void;
}

function fileBase(name: string): string {
  return name.trim() === '' ? 'note' : name;
}

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

async function page(note: ExportNote, services: ExportServices, target: 'html' | 'pdf'): Promise<string> {
  return generateExportPage(note.blocks, note.name, await services.loadAssets(), {
    font: note.settings.defaultFont,
    skin: note.settings.skin,
    target,
    previewToolbar: false,
    geogebraScriptUrl: services.geogebraScriptUrl,
  });
}

/** "Export To HTML": ask where, write the page, open it with the default program. */
export async function exportHtml(note: ExportNote, services: ExportServices): Promise<void> {
  if (note.blocks.length === 0) {
    services.setMessage(EMPTY_HTML_MESSAGE, 'error');
    return;
  }
  services.setMessage(GENERATING_HTML_MESSAGE, 'info');
  try {
    const text = await page(note, services, 'html');
    const chosen = await PromptSaveFileDialog('Export to HTML', `${fileBase(note.name)}.html`, '*.html', 'HTML Files');
    if (!chosen.success || !chosen.path) {
      services.setMessage(null);
      return;
    }
    const written = await SaveTextFile(chosen.path, text);
    if (!written.success) throw new Error(written.error || 'Write failed');
    void OpenExportedPath(chosen.path);
    services.setMessage(`✅ Exported to ${chosen.path}`, 'success', chosen.path);
  } catch (error) {
    const message = messageOf(error);
    services.setMessage(`${HTML_ERROR_PREFIX}${message}`, 'error');
    services.showWarning(`Export error: ${message}`);
  }
}

/** "Export to PDF": ask where, then the backend prints the page to that file; the HTML page in a browser if it cannot. */
export async function exportPdf(note: ExportNote, services: ExportServices): Promise<void> {
  if (note.blocks.length === 0) {
    services.showWarning(EMPTY_NOTE_MESSAGE);
    return;
  }
  services.showToast('Preparing PDF…', 'info');
  try {
    const text = await page(note, services, 'pdf');
    const chosen = await PromptSaveFileDialog('Export PDF', `${fileBase(note.name)}.pdf`, '*.pdf', 'PDF Files');
    if (!chosen.success || !chosen.path) return;
    const written = await ExportPDFNative(text, chosen.path);
    if (written.success) {
      services.showToast(`Exported to ${chosen.path}`, 'success');
      return;
    }
    services.showWarning(`Native PDF failed (${written.error || 'unknown'}), falling back to browser printing.`);
    const htmlPath = chosen.path.replace(/\.pdf$/i, '.html');
    const fallback = await SaveTextFile(htmlPath, text);
    if (!fallback.success) {
      services.showWarning(fallback.error || 'Write failed');
      return;
    }
    void OpenExportedPath(htmlPath);
    services.showToast('Opened in your browser — press Ctrl+P and choose "Save as PDF".', 'success');
  } catch (error) {
    services.showWarning(`PDF export error: ${messageOf(error)}`);
  }
}

/** "Export .mathloom": a copy of the note as a document of its own. */
export async function exportMathloom(note: ExportNote, services: ExportServices): Promise<void> {
  if (note.blocks.length === 0) {
    services.showToast(EMPTY_NOTE_MESSAGE, 'error');
    return;
  }
  const chosen = await PromptSaveDialog();
  if (!chosen.success || !chosen.path) {
    if (chosen.error) services.showToast(chosen.error, 'error');
    return;
  }
  const saved = await SaveFile(chosen.path, note.blocks as BlockData[], note.settings);
  if (saved.success) services.showToast(`Exported to ${chosen.path}`, 'success');
  else services.showToast(saved.error || 'Export failed', 'error');
}
