// The font family and font size controls of the toolbars.

import { useEffect, useRef } from 'react';
import { useEditorContext } from '../context/EditorContext';
import { FONT_SIZES, getFontOptions } from './fonts';
import { applyFontFamily, applyFontSize } from './styleCommands';

export const MIXED_FONT = '__mixed_font__';
export const MIXED_SIZE = '__mixed_size__';

/** The option a wheel turn lands on: down steps one option down the list, up one up, stopping at the ends; null for no change. */
export function optionAfterWheel(deltaY: number, values: readonly string[], current: string): string | null {
  if (deltaY === 0 || values.length === 0) return null;
  const index = values.indexOf(current);
  const next = deltaY > 0 ? Math.min(values.length - 1, index + 1) : Math.max(0, index - 1);
  return index !== -1 && next === index ? null : values[next];
}

/**
 * Steps the control's options with the wheel. A native, non-passive listener:
 * React's wheel listener is passive, so the page would scroll under the turn.
 */
function useWheelStepping(values: readonly string[], current: string, apply: (value: string) => void) {
  const ref = useRef<HTMLSelectElement>(null);
  const latest = useRef({ values, current, apply });
  latest.current = { values, current, apply };
  useEffect(() => {
    const control = ref.current;
    if (!control) return;
    const onWheel = (event: WheelEvent) => {
      if (control.disabled) return;
      event.preventDefault();
      const { values: options, current: now, apply: choose } = latest.current;
      const next = optionAfterWheel(event.deltaY, options, now);
      if (next !== null) choose(next);
    };
    control.addEventListener('wheel', onWheel, { passive: false });
    return () => control.removeEventListener('wheel', onWheel);
  }, []);
  return ref;
}

export function FontFamilySelect() {
  const { activeEditor, activeFormats } = useEditorContext();
  const current = activeFormats.fontFamily;
  const options = getFontOptions(current);
  const selected = current ?? MIXED_FONT;
  const apply = (value: string) => applyFontFamily(activeEditor, value);
  const wheelRef = useWheelStepping(
    options.map((o) => o.value),
    selected,
    apply,
  );
  return (
    <select
      ref={wheelRef}
      className="font-dropdown"
      title="Font family"
      disabled={!activeEditor}
      value={selected}
      style={{ fontFamily: current ?? undefined }}
      onChange={(e) => e.target.value !== MIXED_FONT && apply(e.target.value)}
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
