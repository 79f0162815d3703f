// The profile button of a page header: the user's picture or initials, a
// generic figure when signed out. It opens the account window.

import { useState } from 'react';
import { AccountWindow } from './AccountWindow';
import { useAuth } from './AuthProvider';
import { Avatar } from './Avatar';

const UserIcon = () => (
  <svg width={18} height={18} viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" aria-hidden="true">
    <circle cx="12" cy="8" r="4" />
    <path d="M4 21a8 8 0 0 1 16 0" />
  </svg>
);

export function ProfileButton({ className = 'icon-button' }: { className?: string }) {
  const { user } = useAuth();
  const [isOpen, setOpen] = useState(false);
  return (
    <>
      <button
        type="button"
        className={`${className} profile-button`}
        title="Profile"
        aria-label="Profile"
        onClick={() => setOpen(true)}
      >
        {user ? <Avatar user={user} size={24} /> : <UserIcon />}
      </button>
      {isOpen && <AccountWindow onClose={() => setOpen(false)} />}
    </>
  );
}
