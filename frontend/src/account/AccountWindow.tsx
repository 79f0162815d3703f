// The account window: a modal box over the page. Which views it shows
// follows the sign-in state; closing it (Escape, the close button, a click
// that starts and ends outside the box) drops everything typed into it.

import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useAuth } from './AuthProvider';
import { CodeView } from './CodeView';
import { ProfileView } from './ProfileView';
import { RecoveryView } from './RecoveryView';
import { SignInForm, type FormMode } from './SignInForm';
import './account.css';

const FOCUSABLE = 'button:not([disabled]), input:not([disabled]), a[href], [tabindex]:not([tabindex="-1"])';

export function AccountWindow({ onClose }: { onClose: () => void }) {
  const auth = useAuth();
  const box = useRef<HTMLDivElement>(null);
  const pressStartedOutside = useRef(false);
  const [mode, setMode] = useState<FormMode>('signin');

  // Focus moves into the window and back where it was when it closes.
  useEffect(() => {
    const previous = document.activeElement as HTMLElement | null;
    const element = box.current;
    if (element && !element.contains(document.activeElement)) element.focus();
    return () => {
      if (previous?.isConnected) previous.focus();
    };
  }, []);

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      onClose();
    } else if (event.key === 'Tab' && box.current) {
      // Tab goes round the window's own controls.
      const controls = [...box.current.querySelectorAll<HTMLElement>(FOCUSABLE)];
      if (controls.length === 0) return;
      event.preventDefault();
      const at = controls.indexOf(document.activeElement as HTMLElement);
      const step = event.shiftKey ? -1 : 1;
      const next = at === -1 ? (step === 1 ? 0 : controls.length - 1) : (at + step + controls.length) % controls.length;
      controls[next].focus();
    }
  };

  const signedOutForm = !auth.user && !auth.pendingEmail && !auth.recoveryPending;
  return (
    <div
      className="account-backdrop"
      onMouseDown={(event) => {
        pressStartedOutside.current = event.target === event.currentTarget;
      }}
      onClick={(event) => {
        const outside = pressStartedOutside.current && event.target === event.currentTarget;
        pressStartedOutside.current = false;
        if (outside) onClose();
      }}
    >
      <div
        ref={box}
        className="account-modal"
        role="dialog"
        aria-modal="true"
        aria-label="Account"
        tabIndex={-1}
        onKeyDown={onKeyDown}
      >
        <button type="button" className="account-close" aria-label="Close" title="Close" onClick={onClose}>
          ×
        </button>
        {auth.recoveryPending && <RecoveryView />}
        {signedOutForm && <SignInForm mode={mode} onModeChange={setMode} />}
        {auth.pendingEmail && !auth.user && <CodeView email={auth.pendingEmail} />}
        {auth.user && <ProfileView user={auth.user} onSignedOut={() => setMode('signin')} />}
      </div>
    </div>
  );
}
