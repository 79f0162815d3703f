import { BrowserOpenURL } from '../bridge/browser';
import { useDocumentSettings } from '../appearance/DocumentSettingsProvider';
import { DiagnosticsRow, type DiagnosticsState } from './DiagnosticsRow';
import { ABOUT_LINKS } from './links';
import { UpdatesRow } from './UpdatesRow';

const LinkIcon = () => (
  <svg width="14" height="14" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="2" aria-hidden="true">
    <path d="M14 4h6v6" />
    <path d="M20 4 10 14" />
    <path d="M18 14v5a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V7a1 1 0 0 1 1-1h5" />
  </svg>
);

interface Props {
  diagnostics: DiagnosticsState;
  onDiagnosticsChange: (next: DiagnosticsState) => void;
}

export function AboutSection({ diagnostics, onDiagnosticsChange }: Props) {
  const { appVersion, errorReporting, updateErrorReporting, storageFolder } = useDocumentSettings();
  return (
    <section className="settings-section" aria-labelledby="settings-about-heading">
      <h2 id="settings-about-heading">About</h2>
      <p className="settings-app-line">
        <span className="settings-app-name">Mathloom</span>
        <span className="settings-version">Version {appVersion}</span>
      </p>
      <div className="settings-row">
        <div className="settings-row-text">
          <span className="settings-row-label">Anonymous crash reports</span>
          <span className="settings-row-line">Helps us fix bugs. Never includes your note content.</span>
        </div>
        <button
          type="button"
          role="switch"
          aria-checked={errorReporting}
          aria-label="Anonymous crash reports"
          className={errorReporting ? 'settings-switch on' : 'settings-switch'}
          onClick={() => void updateErrorReporting(!errorReporting)}
        >
          <span className="settings-switch-knob" />
        </button>
      </div>
      <DiagnosticsRow state={diagnostics} onChange={onDiagnosticsChange} />
      <UpdatesRow />
      <div className="settings-links">
        {ABOUT_LINKS.map((link) => (
          <button key={link.label} type="button" className="settings-link" onClick={() => void BrowserOpenURL(link.target)}>
            {link.label}
            <LinkIcon />
          </button>
        ))}
      </div>
      {storageFolder && <p className="settings-hint settings-storage">Storage: {storageFolder}</p>}
    </section>
  );
}
