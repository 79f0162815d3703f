import type { ReactNode } from 'react';
import type { Block } from '../model/types';

/** What the view of one block kind gets: its block, the parent's id, and its child blocks already drawn. */
export interface BlockKindProps {
  block: Block;
  parentId: number | null;
  childBlocks: ReactNode;
}
