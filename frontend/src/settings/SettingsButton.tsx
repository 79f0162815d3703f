// The gear button of a page header and the settings window it opens. The
// window's section and the diagnostics row keep their state here, for as
// long as the page that shows the button stays open.

import { useState } from 'react';
import type { DiagnosticsState } from './DiagnosticsRow';
import { SettingsWindow, type SettingsSection } from './SettingsWindow';

const GearIcon = () => (
  <svg width="18" height="18" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" strokeLinejoin="round" aria-hidden="true">
    <circle cx="12" cy="12" r="3" />
    <path d="M19.4 15a1.7 1.7 0 0 0 .3 1.8l.1.1a2 2 0 1 1-2.8 2.8l-.1-.1a1.7 1.7 0 0 0-1.8-.3 1.7 1.7 0 0 0-1 1.5V21a2 2 0 1 1-4 0v-.1a1.7 1.7 0 0 0-1.1-1.5 1.7 1.7 0 0 0-1.8.3l-.1.1a2 2 0 1 1-2.8-2.8l.1-.1a1.7 1.7 0 0 0 .3-1.8 1.7 1.7 0 0 0-1.5-1H3a2 2 0 1 1 0-4h.1a1.7 1.7 0 0 0 1.5-1.1 1.7 1.7 0 0 0-.3-1.8l-.1-.1a2 2 0 1 1 2.8-2.8l.1.1a1.7 1.7 0 0 0 1.8.3H9a1.7 1.7 0 0 0 1-1.5V3a2 2 0 1 1 4 0v.1a1.7 1.7 0 0 0 1 1.5 1.7 1.7 0 0 0 1.8-.3l.1-.1a2 2 0 1 1 2.8 2.8l-.1.1a1.7 1.7 0 0 0-.3 1.8V9a1.7 1.7 0 0 0 1.5 1H21a2 2 0 1 1 0 4h-.1a1.7 1.7 0 0 0-1.5 1z" />
  </svg>
);

export function SettingsButton({ className = 'icon-button' }: { className?: string }) {
  const [isOpen, setOpen] = useState(false);
  const [section, setSection] = useState<SettingsSection>('document');
  const [diagnostics, setDiagnostics] = useState<DiagnosticsState>({ status: 'idle' });
  return (
    <>
      <button type="button" className={className} title="Settings" aria-label="Settings" onClick={() => setOpen(true)}>
        <GearIcon />
      </button>
      <SettingsWindow
        isOpen={isOpen}
        onClose={() => setOpen(false)}
        section={section}
        onSectionChange={setSection}
        diagnostics={diagnostics}
        onDiagnosticsChange={setDiagnostics}
      />
    </>
  );
}
