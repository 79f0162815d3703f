// The panel of one custom colour swatch: the preset colours, saving the
// swatch's colour to the kept history, a picker, and the latest history.

import { keepFocus } from './keepFocus';

export const PRESET_COLORS: readonly string[] = [
  '#ef4444', '#f97316', '#f59e0b', '#eab308', '#84cc16', '#22c55e', '#14b8a6', '#06b6d4', '#0ea5e9',
  '#3b82f6', '#6366f1', '#8b5cf6', '#a855f7', '#d946ef', '#ec4899', '#f43f5e', '#7c4a6e', '#64748b',
];

export interface ColorPanelProps {
  color: string;
  history: readonly string[];
  /** A preset or a history colour: chosen at once. */
  onChoose: (color: string) => void;
  /** The picker moved. */
  onPick: (color: string) => void;
  onSave: () => void;
}

const pickerValue = (color: string) => (/^#[0-9a-f]{6}$/i.test(color) ? color : '#000000');

export function ColorPanel({ color, history, onChoose, onPick, onSave }: ColorPanelProps) {
  const chip = (value: string, key: string) => (
    <button key={key} type="button" tabIndex={-1} className="panel-color" title={value} onMouseDown={keepFocus} onClick={() => onChoose(value)}>
      <span className="swatch-fill" style={{ background: value }} />
    </button>
  );
  return (
    <div className="color-panel">
      <div className="panel-presets">{PRESET_COLORS.map((value) => chip(value, `preset-${value}`))}</div>
      <div className="panel-row">
        <button type="button" tabIndex={-1} className="panel-save" title="Save current color to history" onMouseDown={keepFocus} onClick={onSave}>
          <span className="swatch-fill" style={{ background: color }} />
        </button>
        <input type="color" className="panel-picker" title="Pick custom color" value={pickerValue(color)} onInput={(e) => onPick(e.currentTarget.value)} onChange={(e) => onPick(e.currentTarget.value)} />
        {history.slice(0, 4).map((value, i) => chip(value, `history-${i}`))}
      </div>
    </div>
  );
}
