// The "Format" tab: the note's font and skin.

import { useNoteAppearance } from '../../appearance/DocumentSettingsProvider';
import { DOCUMENT_FONTS, SKINS } from '../../appearance/skins';
import { keepFocus } from './keepFocus';

export function FormatPicker() {
  const { defaultFont, setDefaultFont, skin, setSkin } = useNoteAppearance();
  return (
    <div className="format-picker">
      <div className="format-label">Font</div>
      <div className="format-row">
        {DOCUMENT_FONTS.map((font) => {
          const current = font.value === defaultFont;
          return (
            <button
              key={font.value}
              type="button"
              className={current ? 'font-item active' : 'font-item'}
              title={font.label}
              aria-pressed={current}
              style={{ fontFamily: font.cssStack, fontWeight: 600 }}
              onMouseDown={keepFocus}
              onClick={() => setDefaultFont(font.value)}
            >
              {current ? font.label : font.short}
            </button>
          );
        })}
      </div>
      <div className="format-label">Skin</div>
      <div className="format-row">
        {SKINS.map((option) => (
          <button
            key={option.value}
            type="button"
            className={option.value === skin ? 'skin-item active' : 'skin-item'}
            aria-pressed={option.value === skin}
            onMouseDown={keepFocus}
            onClick={() => setSkin(option.value)}
          >
            {option.label}
          </button>
        ))}
      </div>
    </div>
  );
}
