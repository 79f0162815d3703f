// The dashboard's shortcuts, one row each; the toolbar buttons name the same
// keys (aria-keyshortcuts), so a shortcut and its button cannot drift apart.

import type { KeyBinding } from '../editor/keymap';
import type { DashboardActions } from './useDashboardActions';

export interface DashboardKeyContext {
  actions: DashboardActions;
  focusSearch: () => void;
}

export const DASHBOARD_KEYMAP: readonly KeyBinding<DashboardKeyContext>[] = [
  { name: 'new note', key: 'n', code: 'KeyN', shift: false, run: ({ actions }) => void actions.newNote() },
  { name: 'new folder', key: 'n', code: 'KeyN', shift: true, run: ({ actions }) => void actions.newFolder() },
  { name: 'search', key: 'f', code: 'KeyF', shift: false, run: ({ focusSearch }) => focusSearch() },
];

/** The shortcut of a binding in aria-keyshortcuts form ("Control+Shift+N"). */
export function keyShortcut(name: string): string {
  const binding = DASHBOARD_KEYMAP.find((b) => b.name === name);
  if (!binding) throw new Error(`no dashboard shortcut named ${name}`);
  return `Control+${binding.shift ? 'Shift+' : ''}${binding.key.toUpperCase()}`;
}
