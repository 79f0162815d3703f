// A note card's sync part: whether the note is synced, and its menu item
// ("Sync to cloud" / "Unsync from cloud") while a user is signed in. The
// dashboard hands the sync in through a context of its own; cards drawn
// without it (alone, in tests) have no sync part.

import { createContext, createElement, useContext, useMemo, useState, type ReactNode } from 'react';
import { useAuth } from '../account/AuthProvider';
import type { LibraryFile } from '../bridge/types';
import { useToast } from '../services/ToastProvider';
import { useSync } from '../sync/SyncProvider';
import type { MenuItem } from './CardMenu';

interface CardSync {
  signedIn: boolean;
  isSynced(id: string): boolean;
  toggle(file: LibraryFile): Promise<void>;
}

const CardSyncContext = createContext<CardSync | null>(null);

export function CardSyncProvider({ children }: { children: ReactNode }) {
  const { user } = useAuth();
  const { isSynced, toggleSync } = useSync();
  const { showToast } = useToast();
  const value = useMemo<CardSync>(
    () => ({
      signedIn: user !== null,
      isSynced,
      toggle: (file) =>
        toggleSync(file.id, file.name).catch((error: unknown) => showToast(error instanceof Error ? error.message : String(error), 'error')),
    }),
    [user, isSynced, toggleSync, showToast],
  );
  return createElement(CardSyncContext.Provider, { value }, children);
}

export function useCardSync(file: LibraryFile): { synced: boolean; item: MenuItem | null } {
  const sync = useContext(CardSyncContext);
  const [toggling, setToggling] = useState(false);
  const synced = sync?.isSynced(file.id) ?? false;
  if (!sync?.signedIn || file.missing) return { synced, item: null };
  return {
    synced,
    item: {
      label: synced ? 'Unsync from cloud' : 'Sync to cloud',
      disabled: toggling,
      onSelect: () => {
        setToggling(true);
        void sync.toggle(file).finally(() => setToggling(false));
      },
    },
  };
}
