import { useDocumentSettings } from '../appearance/DocumentSettingsProvider';
import { SegmentedSelector } from './SegmentedSelector';

const FONTS = [
  { label: 'Sans', value: 'sans' },
  { label: 'Serif', value: 'serif' },
  { label: 'Latex', value: 'latex' },
] as const;

const SKINS = [
  { label: 'Pop', value: 'pop' },
  { label: 'Formal', value: 'formal' },
] as const;

/** The defaults for new notes; a choice is stored at once. */
export function DocumentSection() {
  const { appDefaultFont, appDefaultSkin, updateAppPreferences } = useDocumentSettings();
  return (
    <section className="settings-section" aria-labelledby="settings-document-heading">
      <h2 id="settings-document-heading">Defaults</h2>
      <p className="settings-hint">These apply to newly created files.</p>
      <div className="settings-row">
        <span className="settings-row-label">Font</span>
        <SegmentedSelector
          label="Font"
          options={FONTS}
          value={appDefaultFont}
          onChange={(font) => void updateAppPreferences(appDefaultSkin, font)}
        />
      </div>
      <div className="settings-row">
        <span className="settings-row-label">Skin</span>
        <SegmentedSelector
          label="Skin"
          options={SKINS}
          value={appDefaultSkin}
          onChange={(skin) => void updateAppPreferences(skin, appDefaultFont)}
        />
      </div>
    </section>
  );
}
