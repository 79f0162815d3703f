// Definition, theorem and example: a title on top, then the child blocks.

import { BlockField } from './BlockField';
import { BlockChildren, type BlockKindProps } from './BlockView';

export function TitledBlock({ block, parentId }: BlockKindProps) {
  return (
    <>
      <BlockField block={block} parentId={parentId} field="title" className={`${block.type}-title`} reportsBlock />
      <BlockChildren blocks={block.children} parentId={block.id} />
    </>
  );
}
