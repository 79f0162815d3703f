// One block on the canvas: its frame and the view of its kind. Memoised on
// the block record, which the store shares while the block is unchanged, so
// a keystroke re-renders only the blocks on the path to the changed one.

import { memo, type ComponentType } from 'react';
import type { BlockList } from '../model/types';
import type { BlockKindProps } from './blockKind';
import { BlockFrame } from './BlockFrame';
import { CollapsibleBlock } from './CollapsibleBlock';
import { DividerBlock } from './DividerBlock';
import { FigureBlock } from './FigureBlock';
import { GeoGebraBlock } from './GeoGebraBlock';
import { HintBlock } from './HintBlock';
import { MultipleChoiceBlock } from './MultipleChoiceBlock';
import { ParagraphBlock } from './ParagraphBlock';
import { TitledBlock } from './TitledBlock';
import { UnknownBlock } from './UnknownBlock';

const KINDS: Record<string, ComponentType<BlockKindProps>> = {
  paragraph: ParagraphBlock,
  definition: TitledBlock,
  theorem: TitledBlock,
  example: TitledBlock,
  hint: HintBlock,
  collapsible: CollapsibleBlock,
  figure: FigureBlock,
  divider: DividerBlock,
  geogebra: GeoGebraBlock,
  'multiple-choice': MultipleChoiceBlock,
};

export const BlockView = memo(function BlockView({ block, parentId }: Omit<BlockKindProps, 'childBlocks'>) {
  const Kind = KINDS[block.type] ?? UnknownBlock;
  return (
    <BlockFrame block={block}>
      <Kind block={block} parentId={parentId} childBlocks={<BlockChildren blocks={block.children} parentId={block.id} />} />
    </BlockFrame>
  );
});

/** The child blocks of a container, each shown by the same rules with the container as parent. */
function BlockChildren({ blocks, parentId }: { blocks: BlockList | null | undefined; parentId: number }) {
  if (!Array.isArray(blocks)) return null;
  return (
    <>
      {blocks.map((child) => (
        <BlockView key={child.id} block={child} parentId={parentId} />
      ))}
    </>
  );
}
