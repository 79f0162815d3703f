// The user's picture (loaded without sending a referrer), else initials in
// an accent-coloured circle.

import { useState } from 'react';
import { initialsOf, type AccountUser } from './authRules';

export function Avatar({ user, size }: { user: AccountUser; size: number }) {
  const [broken, setBroken] = useState(false);
  const style = { width: size, height: size, fontSize: size * 0.4 };
  if (user.avatarUrl && !broken) {
    return (
      <img
        className="account-avatar"
        src={user.avatarUrl}
        alt=""
        referrerPolicy="no-referrer"
        style={style}
        onError={() => setBroken(true)}
      />
    );
  }
  return (
    <span className="account-avatar account-initials" style={style} aria-hidden="true">
      {initialsOf(user.name)}
    </span>
  );
}
