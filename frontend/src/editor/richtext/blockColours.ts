// The two skin-following colours the text toolbar offers, by the kind of
// block the edited text belongs to. They are stored as the variables
// themselves, so coloured text changes with the skin.

import { blocksOnPath, findPath } from '../model/tree';
import type { BlockId, BlockList } from '../model/types';

export interface BlockColours {
  block: string;
  title: string;
}

const BY_KIND: Record<string, BlockColours> = {
  theorem: { block: 'var(--theorem-color)', title: 'var(--theorem-title-bg)' },
  example: { block: 'var(--example-color)', title: 'var(--example-title-bg)' },
  hint: { block: 'var(--hint-color)', title: 'var(--hint-title-bg)' },
  'multiple-choice': { block: 'var(--mc-color)', title: 'var(--mc-title-bg)' },
};

const DOCUMENT: BlockColours = { block: 'var(--document-color)', title: 'var(--document-color)' };

/** Kinds whose block gives the colour; a collapsible does too, with the document's colours. */
const COLOURED_KINDS = new Set(['theorem', 'example', 'hint', 'collapsible', 'multiple-choice']);

/** The active block itself when it is of a coloured kind, else its nearest such ancestor, else the document. */
export function blockColoursFor(blocks: BlockList, activeBlockId: BlockId | null): BlockColours {
  const path = activeBlockId === null ? null : findPath(blocks, activeBlockId);
  if (!path) return DOCUMENT;
  const chain = blocksOnPath(blocks, path);
  for (let i = chain.length - 1; i >= 0; i--) {
    if (COLOURED_KINDS.has(chain[i].type)) return BY_KIND[chain[i].type] ?? DOCUMENT;
  }
  return DOCUMENT;
}
