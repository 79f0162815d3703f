import type { BlockKindProps } from './blockKind';
import { BlockField } from './BlockField';

export function ParagraphBlock({ block, parentId }: BlockKindProps) {
  return <BlockField block={block} parentId={parentId} field="content" className="box-content" heading={block.heading} reportsBlock />;
}
