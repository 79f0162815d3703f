import { BlockField } from './BlockField';
import type { BlockKindProps } from './blockKind';
import { LightbulbIcon } from './icons';

export function HintBlock({ block, parentId, childBlocks }: BlockKindProps) {
  return (
    <>
      <div className="hint-title">
        <LightbulbIcon />
        <BlockField block={block} parentId={parentId} field="title" className="hint-title-editor" />
      </div>
      {childBlocks}
    </>
  );
}
