// "Set a new password", shown after a password-recovery link was followed.

import { useState, type FormEvent } from 'react';
import { useAuth } from './AuthProvider';
import { MESSAGES } from './authRules';
import { AccountField } from './AccountField';
import { ErrorLine, useAccountAction } from './useAccountAction';

export function RecoveryView() {
  const auth = useAuth();
  const { error, run } = useAccountAction();
  const [password, setPassword] = useState('');
  const [repeat, setRepeat] = useState('');

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const done = await run(() => {
      if (password !== repeat) throw new Error(MESSAGES.passwordsDiffer);
      return auth.updatePassword(password);
    });
    if (done) {
      setPassword('');
      setRepeat('');
    }
  };
  return (
    <form className="account-form" onSubmit={submit} noValidate>
      <h2 className="account-title">Set a new password</h2>
      <p className="account-subtitle">Enter your new password below.</p>
      <AccountField
        label="New password"
        type="password"
        autoComplete="new-password"
        placeholder="At least 8 characters"
        value={password}
        onChange={setPassword}
        autoFocus
      />
      <AccountField
        label="Confirm new password"
        type="password"
        autoComplete="new-password"
        placeholder="Repeat your password"
        value={repeat}
        onChange={setRepeat}
      />
      <ErrorLine text={error} />
      <button type="submit" className="account-primary" disabled={!password || !repeat || auth.loading}>
        {auth.loading ? 'Updating…' : 'Update password'}
      </button>
    </form>
  );
}
