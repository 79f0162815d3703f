// The signed-in view: who is signed in, signing out, deleting the account.

import { useState } from 'react';
import { useDialog } from '../services/DialogProvider';
import { useAuth } from './AuthProvider';
import type { AccountUser } from './authRules';
import { Avatar } from './Avatar';
import { ErrorLine, useAccountAction } from './useAccountAction';

export function ProfileView({ user, onSignedOut }: { user: AccountUser; onSignedOut: () => void }) {
  const auth = useAuth();
  const dialog = useDialog();
  const { error, run } = useAccountAction();
  const [busy, setBusy] = useState<'signout' | 'delete' | null>(null);

  const act = async (which: 'signout' | 'delete', action: () => Promise<void>) => {
    setBusy(which);
    const done = await run(action);
    setBusy(null);
    if (done) onSignedOut();
  };
  const deleteAccount = async () => {
    const confirmed = await dialog.confirm({
      title: 'Delete Account',
      message: 'Delete your account permanently? This cannot be undone.',
      confirmText: 'Delete',
      danger: true,
    });
    if (confirmed) await act('delete', auth.deleteAccount);
  };

  return (
    <div className="account-form">
      <div className="account-profile">
        <Avatar user={user} size={48} />
        <div className="account-profile-text">
          <div className="account-name">{user.name}</div>
          <div className="account-email">{user.email}</div>
        </div>
      </div>
      <button type="button" className="account-primary" disabled={auth.loading} onClick={() => void act('signout', auth.signOut)}>
        {auth.loading && busy === 'signout' ? 'Signing out…' : 'Sign out'}
      </button>
      <button type="button" className="account-danger" disabled={auth.loading} onClick={() => void deleteAccount()}>
        {auth.loading && busy === 'delete' ? 'Deleting…' : 'Delete account'}
      </button>
      <ErrorLine text={error} />
    </div>
  );
}
