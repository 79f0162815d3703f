// Each block kind as exported HTML. Rich-text fields are sanitised, every
// attribute value escaped, ids written only when they are numbers.

import { choiceLetter } from '../editor/blocks/choiceRules';
import type { Block, BlockList } from '../editor/model/types';
import { classToken, escapeHtml, figureSource, numericId, plainText, richText } from './escape';
import type { ExportTarget } from './sections';

export interface BlockWriterOptions {
  readonly target: ExportTarget;
  /** The GeoGebra site for material links, without a final slash. */
  readonly geogebraSite: string;
  /** Counts GeoGebra blocks without a usable id, so each still gets a container id of its own. */
  readonly unnamed: { count: number };
}

export const CORRECT_FEEDBACK = '✅ Correct!';
export const WRONG_FEEDBACK = '❌ Incorrect. Try again!';
const DIVIDER_STYLES = new Set(['thin', 'dotted', 'page-breaker']);

const HINT_ICON =
  '<svg class="hint-icon" width="20" height="20" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" ' +
  'stroke-linecap="round" stroke-linejoin="round" aria-hidden="true"><path d="M9 18h6"/><path d="M10 22h4"/>' +
  '<path d="M12 2a7 7 0 0 0-4 12.7c.6.5 1 1.2 1 2V17h6v-.3c0-.8.4-1.5 1-2A7 7 0 0 0 12 2z"/></svg>';

function idAttribute(block: Block): string {
  const id = numericId(block.id);
  return id === null ? '' : ` id="block-${id}"`;
}

function trimmedTitle(block: Block): string {
  return richText(plainText(block.title).trim());
}

export function blocksHtml(blocks: BlockList | null | undefined, options: BlockWriterOptions): string {
  if (!Array.isArray(blocks)) return '';
  return blocks.map((block) => blockHtml(block, options)).join('');
}

export function blockHtml(block: Block, options: BlockWriterOptions): string {
  const children = () => blocksHtml(block.children, options);
  switch (block.type) {
    case 'paragraph':
      return `<div class="block-wrapper"${idAttribute(block)}><div class="block paragraph"><div class="box-content">${richText(block.content)}</div></div></div>`;
    case 'hint':
      return (
        `<div class="block-wrapper"><div class="block hint"><div class="hint-title">${HINT_ICON}` +
        `<span class="hint-title-text">${trimmedTitle(block)}</span></div><div>${children()}</div></div></div>`
      );
    case 'collapsible':
      return (
        `<div class="block-wrapper"${idAttribute(block)}><div class="block collapsible">` +
        `<div class="collapsible-container${options.target === 'pdf' ? ' open' : ''}">` +
        `<div class="collapsible-trigger"><span class="collapsible-title-text">${trimmedTitle(block)}</span></div>` +
        `<div class="collapsible-content"><div class="collapsible-inner">${children()}</div></div></div></div></div>`
      );
    case 'figure':
      return figureHtml(block);
    case 'divider':
      return dividerHtml(block);
    case 'geogebra':
      return options.target === 'pdf' ? geogebraLinkHtml(block, options.geogebraSite) : geogebraAppletHtml(block, options.unnamed);
    case 'multiple-choice':
      return quizHtml(block, options.target);
    default: {
      const type = classToken(block.type);
      return (
        `<div class="block-wrapper"><div class="block ${type}"><div class="${type}-title">${trimmedTitle(block)}</div>` +
        `<div>${children()}</div></div></div>`
      );
    }
  }
}

function figureHtml(block: Block): string {
  const source = figureSource(block.content);
  const scale = typeof block.imageScale === 'number' && Number.isFinite(block.imageScale) ? block.imageScale : 1;
  const caption = richText(block.title);
  return (
    `<div class="block-wrapper"><figure class="block figure">` +
    `<img${source === null ? '' : ` src="${escapeHtml(source)}"`} alt="figure" class="figure-image" data-scale="${scale}">` +
    (caption.trim() === '' ? '' : `<figcaption class="figure-caption">${caption}</figcaption>`) +
    `</figure></div>`
  );
}

function dividerHtml(block: Block): string {
  const style = typeof block.dividerStyle === 'string' && DIVIDER_STYLES.has(block.dividerStyle) ? block.dividerStyle : 'break';
  return `<div class="block-wrapper"${idAttribute(block)}><div class="block divider"><div class="divider-line divider-${style}" aria-hidden="true"></div></div></div>`;
}

function geogebraAppletHtml(block: Block, unnamed: { count: number }): string {
  const id = numericId(block.id);
  const containerId = `geogebra-export-${id === null ? `x${++unnamed.count}` : id}`;
  return (
    `<div class="block-wrapper"><div class="block geogebra">` +
    `<div class="geogebra-container" id="${containerId}" data-material-id="${escapeHtml(plainText(block.content))}"></div>` +
    `<button type="button" class="geogebra-reset-btn" data-geogebra-reset="${containerId}">Reset</button>` +
    `</div></div>`
  );
}

function geogebraLinkHtml(block: Block, site: string): string {
  const material = plainText(block.content).trim();
  const link =
    material === ''
      ? ''
      : `<p style="text-align:center;margin-top:8px;font-size:12px;color:#9b6b8a">` +
        `<a href="${escapeHtml(`${site}/m/${encodeURIComponent(material)}`)}" style="color:#3a4bb8">${escapeHtml(`${site}/m/${material}`)}</a></p>`;
  return `<div class="block-wrapper"><div class="block geogebra">${link}</div></div>`;
}

interface StoredChoice {
  text?: unknown;
  isCorrect?: unknown;
  feedback?: unknown;
}

function quizHtml(block: Block, target: ExportTarget): string {
  const choices: StoredChoice[] = Array.isArray(block.choices) ? (block.choices as StoredChoice[]) : [];
  const html = target === 'html';
  const boxes = choices.map((choice, index) => {
    const letter = choiceLetter(index);
    const inner = `<div class="mc-choice-header"><span class="mc-choice-letter">${letter}</span></div><div class="mc-choice-text">${richText(choice?.text)}</div>`;
    if (!html) return `<div class="mc-choice">${inner}</div>`;
    const feedback = richText(choice?.feedback);
    const shown = feedback.trim() === '' ? null : feedback;
    return (
      `<div class="mc-choice mc-option-box" data-letter="${letter}" data-correct="${choice?.isCorrect === true}" ` +
      `data-feedback="${escapeHtml(shown ?? CORRECT_FEEDBACK)}" data-wrong-feedback="${escapeHtml(shown ?? WRONG_FEEDBACK)}">${inner}</div>`
    );
  });
  return (
    `<div class="block-wrapper"${idAttribute(block)}><div class="block multiple-choice"><div class="multiple-choice-block">` +
    `<div class="mc-question"><div class="mc-question-editor ${html ? 'mc-title' : 'mc-question-title'}">${richText(block.title)}</div>` +
    `<div class="box-content">${richText(block.content)}</div></div>` +
    `<div class="${html ? 'mc-choices mc-options-container' : 'mc-choices'}">${boxes.join('')}</div>` +
    (html ? '<div class="mc-feedback"></div>' : '') +
    `</div></div></div>`
  );
}
