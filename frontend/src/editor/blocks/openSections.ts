// Whether each collapsible section is open. The state is not stored in the
// note, but it must outlive the section's view: a long note un-draws blocks
// far out of view and draws them again when they come back, and a section
// the user closed stays closed. One record per editor page.

import { createContext, useCallback, useContext, useState } from 'react';
import type { BlockId } from '../model/types';

export type OpenSections = Map<BlockId, boolean>;

export const OpenSectionsContext = createContext<OpenSections | null>(null);

/** The section's open state (open at first) and its toggle, remembered for the page. */
export function useSectionOpen(id: BlockId): [boolean, () => void] {
  const remembered = useContext(OpenSectionsContext);
  const [open, setOpen] = useState(() => remembered?.get(id) ?? true);
  const toggle = useCallback(() => {
    const next = !open;
    remembered?.set(id, next);
    setOpen(next);
  }, [open, remembered, id]);
  return [open, toggle];
}
