// The font family and font size controls of the toolbars.

import type { WheelEvent } from 'react';
import { useEditorContext } from '../context/EditorContext';
import { FONT_SIZES, getFontOptions } from './fonts';
import { applyFontFamily, applyFontSize } from './styleCommands';

export const MIXED_FONT = '__mixed_font__';
export const MIXED_SIZE = '__mixed_size__';

/** Wheel down steps one option down the list, wheel up one up, stopping at the ends. */
function stepByWheel(event: WheelEvent<HTMLSelectElement>, values: readonly string[], current: string, apply: (value: string) => void) {
  if (event.deltaY === 0) return;
  const index = values.indexOf(current);
  const next = event.deltaY > 0 ? Math.min(values.length - 1, index + 1) : Math.max(0, index - 1);
  if (index !== -1 && next === index) return;
  apply(values[next]);
}

export function FontFamilySelect() {
  const { activeEditor, activeFormats } = useEditorContext();
  const current = activeFormats.fontFamily;
  const options = getFontOptions(current);
  const selected = current ?? MIXED_FONT;
  const apply = (value: string) => applyFontFamily(activeEditor, value);
  return (
    <select
      className="font-dropdown"
      title="Font family"
      disabled={!activeEditor}
      value={selected}
      style={{ fontFamily: current ?? undefined }}
      onChange={(e) => e.target.value !== MIXED_FONT && apply(e.target.value)}
      onWheel={(e) =>
        stepByWheel(
          e,
          options.map((o) => o.value),
          selected,
          apply,
        )
      }
    >
      {current === null && <option value={MIXED_FONT}> </option>}
      {options.map((o) => (
        <option key={o.value} value={o.value} style={{ fontFamily: o.value || undefined }}>
          {o.label}
        </option>
      ))}
    </select>
  );
}

export function FontSizeSelect() {
  const { activeEditor, activeFormats } = useEditorContext();
  const current = activeFormats.fontSize;
  const selected = current ?? MIXED_SIZE;
  return (
    <select
      className="font-size-dropdown"
      title="Font size"
      disabled={!activeEditor}
      value={selected}
      onChange={(e) => e.target.value !== MIXED_SIZE && applyFontSize(activeEditor, e.target.value)}
    >
      {current === null && <option value={MIXED_SIZE}> </option>}
      {FONT_SIZES.map((size) => (
        <option key={size} value={size} style={{ fontSize: size }}>
          {size}
        </option>
      ))}
    </select>
  );
}
