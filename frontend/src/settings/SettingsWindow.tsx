// The settings window: a modal box over a blurred backdrop with a side list
// of sections. It closes on Escape and on a click that both starts and ends
// outside its box, after a short closing animation.

import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { AboutSection } from './AboutSection';
import type { DiagnosticsState } from './DiagnosticsRow';
import { DocumentSection } from './DocumentSection';
import './settings.css';

export type SettingsSection = 'document' | 'about';

export const SETTINGS_SECTIONS: readonly { id: SettingsSection; label: string }[] = [
  { id: 'document', label: 'Document' },
  { id: 'about', label: 'About' },
];

export const CLOSE_ANIMATION_MS = 160;

export interface SettingsWindowProps {
  isOpen: boolean;
  onClose: () => void;
  section: SettingsSection;
  onSectionChange: (section: SettingsSection) => void;
  diagnostics: DiagnosticsState;
  onDiagnosticsChange: (next: DiagnosticsState) => void;
}

function outside(box: HTMLElement | null, x: number, y: number): boolean {
  if (!box) return false;
  const r = box.getBoundingClientRect();
  return x < r.left || x > r.right || y < r.top || y > r.bottom;
}

export function SettingsWindow(props: SettingsWindowProps) {
  const { isOpen, onClose, section, onSectionChange } = props;
  const dialog = useRef<HTMLDialogElement>(null);
  const pressStartedOutside = useRef(false);
  const [closing, setClosing] = useState(false);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(() => {
    const element = dialog.current;
    if (!isOpen || !element) return;
    if (!element.open) element.showModal?.();
    return () => {
      if (closeTimer.current) clearTimeout(closeTimer.current);
    };
  }, [isOpen]);

  if (!isOpen) return null;

  const close = () => {
    if (closing) return;
    setClosing(true);
    closeTimer.current = setTimeout(() => {
      dialog.current?.close?.();
      onClose();
    }, CLOSE_ANIMATION_MS);
  };

  const onPointerDown = (event: ReactPointerEvent) => {
    pressStartedOutside.current = outside(dialog.current, event.clientX, event.clientY);
  };
  const onPointerUp = (event: ReactPointerEvent) => {
    const startedOutside = pressStartedOutside.current;
    pressStartedOutside.current = false;
    if (startedOutside && outside(dialog.current, event.clientX, event.clientY)) close();
  };

  return (
    <dialog
      ref={dialog}
      className={closing ? 'settings-window closing' : 'settings-window'}
      aria-label="Settings"
      onCancel={(event) => {
        // Escape: play the closing animation instead of vanishing at once.
        event.preventDefault();
        close();
      }}
      onKeyDown={(event) => {
        if (event.key === 'Escape') {
          event.preventDefault();
          close();
        }
      }}
      onPointerDown={onPointerDown}
      onPointerUp={onPointerUp}
    >
      <nav className="settings-nav" aria-label="Settings sections">
        {SETTINGS_SECTIONS.map((s) => (
          <button
            key={s.id}
            type="button"
            className={s.id === section ? 'settings-nav-item active' : 'settings-nav-item'}
            aria-current={s.id === section ? 'page' : undefined}
            onClick={() => onSectionChange(s.id)}
          >
            {s.label}
          </button>
        ))}
      </nav>
      <div className="settings-content">
        {section === 'document' ? (
          <DocumentSection />
        ) : (
          <AboutSection diagnostics={props.diagnostics} onDiagnosticsChange={props.onDiagnosticsChange} />
        )}
      </div>
    </dialog>
  );
}
