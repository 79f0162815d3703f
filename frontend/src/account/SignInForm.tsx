// The signed-out views: sign in or create an account, and the reset form.

import { useState, type FormEvent } from 'react';
import { useAuth, type OAuthProvider } from './AuthProvider';
import { AccountField } from './AccountField';
import { ErrorLine, useAccountAction } from './useAccountAction';

export type FormMode = 'signin' | 'signup';

export function SignInForm({ mode, onModeChange }: { mode: FormMode; onModeChange: (mode: FormMode) => void }) {
  const auth = useAuth();
  const { error, run, clearError } = useAccountAction();
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [resetting, setResetting] = useState(false);

  if (resetting) return <ResetForm initialEmail={email} onBack={() => setResetting(false)} />;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const done = await run(() =>
      mode === 'signin' ? auth.signInWithPassword(email, password) : auth.signUpWithEmail(email, password),
    );
    if (!done) return;
    setPassword('');
    if (mode === 'signup') onModeChange('signin');
  };
  const oauth = (provider: OAuthProvider) => void run(() => auth.signInWithOAuth(provider));
  const switchMode = (next: FormMode) => {
    clearError();
    onModeChange(next);
  };

  return (
    <form className="account-form" onSubmit={submit} noValidate>
      <h2 className="account-title">{mode === 'signin' ? 'Welcome back' : 'Create account'}</h2>
      <p className="account-subtitle">Sign in to sync your notes across devices.</p>
      <AccountField label="Email" type="email" autoComplete="email" placeholder="you@example.com" value={email} onChange={setEmail} autoFocus />
      <AccountField
        label="Password"
        type="password"
        autoComplete={mode === 'signin' ? 'current-password' : 'new-password'}
        placeholder={mode === 'signin' ? 'Password' : 'At least 8 characters'}
        value={password}
        onChange={setPassword}
      />
      <ErrorLine text={error} />
      <button type="submit" className="account-primary" disabled={auth.loading}>
        {auth.loading ? 'Please wait…' : mode === 'signin' ? 'Sign in' : 'Continue'}
      </button>
      {mode === 'signin' && (
        <p className="account-aside">
          Forgot your password?{' '}
          <button
            type="button"
            className="account-link"
            onClick={() => {
              clearError();
              setResetting(true);
            }}
          >
            Reset
          </button>
        </p>
      )}
      <div className="account-divider">
        <span>or</span>
      </div>
      <button type="button" className="account-provider" disabled={auth.loading} onClick={() => oauth('google')}>
        Continue with Google
      </button>
      <button type="button" className="account-provider" disabled={auth.loading} onClick={() => oauth('github')}>
        Continue with GitHub
      </button>
      <p className="account-aside">
        {mode === 'signin' ? 'No account? ' : 'Already have an account? '}
        <button type="button" className="account-link" onClick={() => switchMode(mode === 'signin' ? 'signup' : 'signin')}>
          {mode === 'signin' ? 'Create one' : 'Sign in'}
        </button>
      </p>
    </form>
  );
}

function ResetForm({ initialEmail, onBack }: { initialEmail: string; onBack: () => void }) {
  const auth = useAuth();
  const { error, run } = useAccountAction();
  const [email, setEmail] = useState(initialEmail);
  const [sentTo, setSentTo] = useState<string | null>(null);

  if (sentTo !== null) {
    return (
      <div className="account-form">
        <h2 className="account-title">Reset your password</h2>
        <p className="account-subtitle">
          If an account exists for {sentTo}, we've sent a password reset link. Check your inbox and follow the link.
        </p>
        <button type="button" className="account-primary" onClick={onBack} autoFocus>
          Back to sign in
        </button>
      </div>
    );
  }

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (await run(() => auth.resetPasswordForEmail(email))) setSentTo(email.trim().toLowerCase());
  };
  return (
    <form className="account-form" onSubmit={submit} noValidate>
      <h2 className="account-title">Reset your password</h2>
      <p className="account-subtitle">Enter your account email and we'll send you a reset link.</p>
      <AccountField label="Email" type="email" autoComplete="email" placeholder="you@example.com" value={email} onChange={setEmail} autoFocus />
      <ErrorLine text={error} />
      <button type="submit" className="account-primary" disabled={auth.loading}>
        {auth.loading ? 'Sending…' : 'Send reset link'}
      </button>
      <p className="account-aside">
        Back to{' '}
        <button type="button" className="account-link" onClick={onBack}>
          sign in
        </button>
      </p>
    </form>
  );
}
