// The "Blocks" tab while exactly one divider is selected: its style, and for a
// page break how it is exported.

import type { Block } from '../model/types';
import { useBlockOps } from '../context/BlockOpsContext';
import {
  DIVIDER_STYLES,
  DIVIDER_STYLE_LABELS,
  dividerStyleOf,
  dividerStyleUpdate,
  pageBreakHtml,
  pageBreakPdf,
  withPageBreakKey,
} from '../blocks/dividerRules';
import { keepFocus } from './keepFocus';

export function DividerSettings({ block }: { block: Block }) {
  const { updateBlock } = useBlockOps();
  const style = dividerStyleOf(block);
  const html = pageBreakHtml(block.pageBreak);
  const setKey = <K extends 'html' | 'pdf'>(key: K, value: K extends 'html' ? 'page' | 'container' | 'none' : boolean) =>
    updateBlock(block.id, { pageBreak: withPageBreakKey(block.pageBreak, key, value as never) });

  return (
    <div className="divider-settings">
      <div className="palette-label">divider</div>
      {DIVIDER_STYLES.map((option) => (
        <button
          key={option}
          type="button"
          className={option === style ? 'divider-style-card active' : 'divider-style-card'}
          onMouseDown={keepFocus}
          onClick={() => updateBlock(block.id, dividerStyleUpdate(block, option))}
        >
          <span className={`divider-preview divider-preview-${option}`} />
          <span className="divider-style-name">{DIVIDER_STYLE_LABELS[option]}</span>
        </button>
      ))}
      {style === 'page-breaker' && (
        <div className="divider-export">
          <div className="palette-label">Export Settings</div>
          <label>
            <input type="checkbox" checked={html !== 'none'} onChange={(e) => setKey('html', e.target.checked ? 'page' : 'none')} /> HTML
          </label>
          <label>
            <input type="radio" name={`page-break-${block.id}`} disabled={html === 'none'} checked={html === 'page'} onChange={() => setKey('html', 'page')} />{' '}
            Create new page
          </label>
          <label>
            <input
              type="radio"
              name={`page-break-${block.id}`}
              disabled={html === 'none'}
              checked={html === 'container'}
              onChange={() => setKey('html', 'container')}
            />{' '}
            Keep in current page
          </label>
          <label>
            <input type="checkbox" checked={pageBreakPdf(block.pageBreak)} onChange={(e) => setKey('pdf', e.target.checked)} /> PDF
          </label>
        </div>
      )}
    </div>
  );
}
