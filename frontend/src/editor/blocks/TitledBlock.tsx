// Definition, theorem and example: a title on top, then the child blocks.

import { BlockField } from './BlockField';
import type { BlockKindProps } from './blockKind';

export function TitledBlock({ block, parentId, childBlocks }: BlockKindProps) {
  return (
    <>
      <BlockField block={block} parentId={parentId} field="title" className={`${block.type}-title`} reportsBlock />
      {childBlocks}
    </>
  );
}
