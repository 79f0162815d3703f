// One selection store per editor page, and hooks that read only what a component needs.

import { createContext, useContext, useState, useSyncExternalStore, type ReactNode } from 'react';
import type { BlockId } from '../model/types';
import { SelectionStore } from './SelectionStore';

const SelectionContext = createContext<SelectionStore | null>(null);

export function SelectionProvider({ children }: { children: ReactNode }) {
  const [store] = useState(() => new SelectionStore());
  return <SelectionContext.Provider value={store}>{children}</SelectionContext.Provider>;
}

export function useSelection(): SelectionStore {
  const store = useContext(SelectionContext);
  if (!store) throw new Error('useSelection must be used within a SelectionProvider');
  return store;
}

/** Whether this block is selected; the caller renders again only when that answer changes. */
export function useIsSelected(id: BlockId): boolean {
  const store = useSelection();
  return useSyncExternalStore(store.subscribe, () => store.isSelected(id));
}

export function useSelectedIds(): readonly BlockId[] {
  const store = useSelection();
  return useSyncExternalStore(store.subscribe, store.getSelectedIds);
}
