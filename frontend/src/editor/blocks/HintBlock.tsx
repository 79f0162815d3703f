import { BlockField } from './BlockField';
import { BlockChildren, type BlockKindProps } from './BlockView';
import { LightbulbIcon } from './icons';

export function HintBlock({ block, parentId }: BlockKindProps) {
  return (
    <>
      <div className="hint-title">
        <LightbulbIcon />
        <BlockField block={block} parentId={parentId} field="title" className="hint-title-editor" />
      </div>
      <BlockChildren blocks={block.children} parentId={block.id} />
    </>
  );
}
