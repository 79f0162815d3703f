import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../bridge/testing';
import type { Block } from '../editor/model/types';
import { exportHtml, exportMathloom, exportPdf, type ExportNote, type ExportServices } from './exportFlows';

const settings = { defaultFont: 'latex', skin: 'pop', customColors: null } as unknown as ExportNote['settings'];
const NOTE: ExportNote = { blocks: [{ id: 1, type: 'paragraph', content: '<p>$x$</p>' } as Block], name: 'My note', settings };
const EMPTY: ExportNote = { ...NOTE, blocks: [] };

let bridge: FakeBridge;
let seen: { messages: unknown[][]; warnings: string[]; toasts: unknown[][] };
let services: ExportServices;

beforeEach(() => {
  bridge = installFakeBridge({
    SaveTextFile: (path: string) => ({ success: true, path }),
    OpenExportedPath: (path: string) => ({ success: true, path }),
    ExportPDFNative: () => ({ success: true }),
    SaveFile: () => ({ success: true, fileId: 'new-id' }),
    PromptSaveDialog: () => ({ success: true, path: '/x/copy.mathloom' }),
  });
  seen = { messages: [], warnings: [], toasts: [] };
  services = {
    loadAssets: vi.fn(async () => ({ katexCss: '', katexJs: '/*katex*/', autoRenderJs: '', fontFacesCss: '' })),
    geogebraScriptUrl: '',
    setMessage: (...args) => void seen.messages.push(args),
    showWarning: (text) => void seen.warnings.push(text),
    showToast: (...args) => void seen.toasts.push(args),
  };
});

const dialog = (answer: unknown) => (bridge.handlers.PromptSaveFileDialog = () => answer);

describe('Export To HTML', () => {
  it('asks where, writes the page there and opens it', async () => {
    dialog({ success: true, path: '/out/My note.html' });
    await exportHtml(NOTE, services);
    expect(bridge.callsOf('PromptSaveFileDialog')).toEqual([['Export to HTML', 'My note.html', '*.html', 'HTML Files']]);
    const [[path, page]] = bridge.callsOf('SaveTextFile') as [string, string][];
    expect(path).toBe('/out/My note.html');
    expect(page).toContain('<title>My note</title>');
    expect(page).toContain('data-skin="pop" data-font="latex"');
    expect(page).not.toContain('id="preview-toolbar"');
    expect(bridge.callsOf('OpenExportedPath')).toEqual([['/out/My note.html']]);
    expect(seen.messages).toEqual([
      ['⏳ Generating HTML file...', 'info'],
      ['✅ Exported to /out/My note.html', 'success', '/out/My note.html'],
    ]);
  });

  it.each([
    ['an empty note', EMPTY, { success: true, path: '/o.html' }, undefined, [['⚠️ No content to export! Please add some blocks first.', 'error']], []],
    ['a cancelled dialog', NOTE, { success: false, error: 'cancelled' }, undefined, [['⏳ Generating HTML file...', 'info'], [null]], []],
    ['a failed write', NOTE, { success: true, path: '/o.html' }, { success: false, error: 'open /o.html: permission denied' },
      [['⏳ Generating HTML file...', 'info'], ['❌ An error has occured：open /o.html: permission denied', 'error']], ['Export error: open /o.html: permission denied']],
    ['a write failing without a text', NOTE, { success: true, path: '/o.html' }, { success: false },
      [['⏳ Generating HTML file...', 'info'], ['❌ An error has occured：Write failed', 'error']], ['Export error: Write failed']],
  ])('with %s shows what happened and opens nothing', async (_, note, chosen, written, messages, warnings) => {
    dialog(chosen);
    if (written) bridge.handlers.SaveTextFile = () => written;
    await exportHtml(note, services);
    expect(seen.messages).toEqual(messages);
    expect(seen.warnings).toEqual(warnings);
    expect(bridge.callsOf('OpenExportedPath')).toEqual([]);
  });

  it('names the file "note" when the note has no name, and reports a page that cannot be made', async () => {
    dialog({ success: false, error: 'cancelled' });
    await exportHtml({ ...NOTE, name: '  ' }, services);
    expect(bridge.callsOf('PromptSaveFileDialog')[0][1]).toBe('note.html');
    services.loadAssets = async () => {
      throw new Error('cannot load fonts/x.woff2 (404)');
    };
    await exportHtml(NOTE, services);
    expect(seen.warnings).toEqual(['Export error: cannot load fonts/x.woff2 (404)']);
  });
});

describe('Export to PDF', () => {
  it('asks where and has the backend write the print page there', async () => {
    dialog({ success: true, path: '/out/n.pdf' });
    await exportPdf(NOTE, services);
    expect(bridge.callsOf('PromptSaveFileDialog')).toEqual([['Export PDF', 'My note.pdf', '*.pdf', 'PDF Files']]);
    const [[page, path]] = bridge.callsOf('ExportPDFNative') as [string, string][];
    expect(path).toBe('/out/n.pdf');
    expect(page).toContain('Content-Security-Policy');
    expect(page).not.toContain('id="preview-toolbar"');
    expect(seen.toasts).toEqual([['Preparing PDF…', 'info'], ['Exported to /out/n.pdf', 'success']]);
    expect(seen.warnings).toEqual([]);
  });

  it('falls back to the page in the browser when the PDF cannot be written', async () => {
    dialog({ success: true, path: '/out/Report.PDF' });
    bridge.handlers.ExportPDFNative = () => ({ success: false, error: 'printing failed: no printer' });
    await exportPdf(NOTE, services);
    expect(seen.warnings).toEqual(['Native PDF failed (printing failed: no printer), falling back to browser printing.']);
    expect(bridge.callsOf('SaveTextFile').map((c) => c[0])).toEqual(['/out/Report.html']);
    expect(bridge.callsOf('OpenExportedPath')).toEqual([['/out/Report.html']]);
    expect(seen.toasts[1]).toEqual(['Opened in your browser — press Ctrl+P and choose "Save as PDF".', 'success']);

    bridge.handlers.SaveTextFile = () => ({ success: false });
    bridge.handlers.ExportPDFNative = () => ({ success: false });
    seen.warnings = [];
    await exportPdf(NOTE, services);
    expect(seen.warnings).toEqual(['Native PDF failed (unknown), falling back to browser printing.', 'Write failed']);
  });

  it.each([
    ['an empty note', EMPTY, ['No content to export. Please add some blocks first.']],
    ['a cancelled dialog', NOTE, []],
  ])('with %s writes nothing', async (_, note, warnings) => {
    dialog({ success: false, error: 'cancelled' });
    await exportPdf(note, services);
    expect(seen.warnings).toEqual(warnings);
    expect(bridge.callsOf('ExportPDFNative')).toEqual([]);
  });
});

describe('Export .mathloom', () => {
  it('saves the blocks and settings at the chosen path', async () => {
    await exportMathloom(NOTE, services);
    expect(bridge.callsOf('SaveFile')).toEqual([['/x/copy.mathloom', NOTE.blocks, settings]]);
    expect(seen.toasts).toEqual([['Exported to /x/copy.mathloom', 'success']]);
  });

  it.each([
    ['an empty note', EMPTY, {}, {}, 'No content to export. Please add some blocks first.'],
    ['a cancelled dialog', NOTE, { success: false, error: 'cancelled' }, {}, 'cancelled'],
    ['a failed save', NOTE, { success: true, path: '/x/c.mathloom' }, { success: false, error: 'disk full' }, 'disk full'],
    ['a failed save without a text', NOTE, { success: true, path: '/x/c.mathloom' }, { success: false }, 'Export failed'],
  ])('with %s shows an error toast', async (_, note, chosen, saved, text) => {
    if ('success' in chosen) bridge.handlers.PromptSaveDialog = () => chosen;
    if ('success' in saved) bridge.handlers.SaveFile = () => saved;
    await exportMathloom(note, services);
    expect(seen.toasts).toEqual([[text, 'error']]);
  });
});
