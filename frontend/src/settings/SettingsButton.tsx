// The gear button of a page header and the settings window it opens. The
// window's section and the diagnostics row keep their state here, for as
// long as the page that shows the button stays open.

import { useState } from 'react';
import { SettingsIcon } from '../dashboard/icons';
import type { DiagnosticsState } from './DiagnosticsRow';
import { SettingsWindow, type SettingsSection } from './SettingsWindow';

export function SettingsButton({ className = 'icon-button' }: { className?: string }) {
  const [isOpen, setOpen] = useState(false);
  const [section, setSection] = useState<SettingsSection>('document');
  const [diagnostics, setDiagnostics] = useState<DiagnosticsState>({ status: 'idle' });
  return (
    <>
      <button type="button" className={className} title="Settings" aria-label="Settings" onClick={() => setOpen(true)}>
        <SettingsIcon />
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
