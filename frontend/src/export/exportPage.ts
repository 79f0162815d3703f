// The standalone page a note is exported as, for keeping ("html", typeset
// by its own script when opened) or for printing ("pdf", typeset here). A
// pure function of the note and the embedded asset texts; the pieces are
// joined by concatenation, never by pattern replacement, because KaTeX's own
// script contains "$&" and notes may too.

import { DOCUMENT_STYLESHEET } from '../appearance/documentStylesheet';
import type { BlockList } from '../editor/model/types';
import { blocksHtml } from './blockHtml';
import { contentsHtml } from './contents';
import { escapeHtml } from './escape';
import { PAGE_SCRIPT, SAVE_SCRIPT, SIDEBAR_SCRIPT, TYPESET_MARK } from './pageScripts';
import { PAGE_LAYOUT_CSS, PRINT_CSS } from './pageStyles';
import { typesetPageMath } from './printMath';
import { splitSections, type ExportTarget } from './sections';

/** The texts every page embeds, loaded once from the app's own files (`exportAssets.ts`). */
export interface ExportAssets {
  /** KaTeX's stylesheet with its fonts as data URIs. */
  readonly katexCss: string;
  readonly katexJs: string;
  readonly autoRenderJs: string;
  /** The CMU Serif faces of the "latex" font as data URIs. */
  readonly fontFacesCss: string;
}

export interface ExportPageOptions {
  readonly font?: string;
  readonly skin?: string;
  readonly target?: ExportTarget;
  /** Only for target "html": the "Save HTML" toolbar and its script. */
  readonly previewToolbar?: boolean;
  /** The GeoGebra deployment script; none when empty. */
  readonly geogebraScriptUrl?: string;
  /** The GeoGebra site material links point to. */
  readonly geogebraSite?: string;
}

export const DEFAULT_GEOGEBRA_SITE = 'https://www.geogebra.org';

/** An inline script must not contain its own end tag. */
export function inlineScriptText(text: string): string {
  return text.replace(/<\/script/gi, '<\\/script');
}

/**
 * Pages printed to PDF run in a view of their own; this policy keeps them to
 * what they need: their inline scripts and styles, embedded fonts, and images.
 */
const PRINT_PAGE_POLICY =
  "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; font-src data:; img-src data: blob: http: https:";

export function generateExportPage(blocks: BlockList, title: string, assets: ExportAssets, options: ExportPageOptions = {}): string {
  const { font = 'serif', skin = 'formal', target = 'html', previewToolbar = true } = options;
  const site = (options.geogebraSite ?? DEFAULT_GEOGEBRA_SITE).replace(/\/+$/, '');
  const writer = { target, geogebraSite: site, unnamed: { count: 0 } };
  const sections = splitSections(blocks, target)
    .map(
      (section) =>
        `<div class="note-container${section.breakKind === 'page' ? ' html-new-page' : ''}">${blocksHtml(section.blocks, writer)}</div>`,
    )
    .join('\n');
  const toolbar = target === 'html' && previewToolbar;
  const scriptUrl = target === 'html' ? (options.geogebraScriptUrl ?? '') : '';
  const content = `<nav id="nav-sidebar"><h4>Contents</h4>${contentsHtml(blocks)}</nav>\n${sections}`;
  // The print page arrives typeset, so the view that prints it only lays it
  // out: it needs KaTeX's stylesheet and fonts but not its script.
  const printed = target === 'pdf';
  const katexScript = printed ? '' : `\n<script>${inlineScriptText(assets.katexJs)}\n${inlineScriptText(assets.autoRenderJs)}</script>`;

  return [
    '<!DOCTYPE html>\n',
    `<html lang="en" data-skin="${escapeHtml(skin)}" data-font="${escapeHtml(font)}"${printed ? ` ${TYPESET_MARK}=""` : ''}>\n<head>\n`,
    '<meta charset="UTF-8">\n',
    printed ? `<meta http-equiv="Content-Security-Policy" content="${PRINT_PAGE_POLICY}">\n` : '',
    '<meta name="viewport" content="width=device-width, initial-scale=1.0">\n',
    `<title>${escapeHtml(title)}</title>\n`,
    '<style>\n', assets.katexCss, '\n</style>\n',
    '<style>\n', PAGE_LAYOUT_CSS, '\n', DOCUMENT_STYLESHEET, '\n', assets.fontFacesCss, '\n', PRINT_CSS, '\n</style>\n',
    '</head>\n<body>\n',
    toolbar ? '<div id="preview-toolbar"><button type="button" id="save-html-button">Save HTML</button></div>\n' : '',
    toolbar ? `<script>${SAVE_SCRIPT}</script>\n` : '',
    '<button type="button" id="nav-toggle">☰ Contents</button>\n',
    '<button type="button" id="nav-collapse-btn" title="Collapse Sidebar">◀</button>\n',
    printed ? typesetPageMath(content) : content,
    katexScript,
    '\n',
    scriptUrl === '' ? '' : `<script src="${escapeHtml(scriptUrl)}"></script>\n`,
    `<script>${PAGE_SCRIPT}</script>\n`,
    `<script>${SIDEBAR_SCRIPT}</script>\n`,
    '</body>\n</html>\n',
  ].join('');
}
