// A section that opens and closes; it starts open, and the state is not stored.

import { useState, type MouseEvent } from 'react';
import { BlockField } from './BlockField';
import { BlockChildren, type BlockKindProps } from './BlockView';

export function CollapsibleBlock({ block, parentId }: BlockKindProps) {
  const [open, setOpen] = useState(true);
  const toggle = (event: MouseEvent) => {
    // A click inside the title while it is being edited belongs to the text.
    if ((event.target as Element).closest?.('[contenteditable="true"]')) return;
    setOpen((o) => !o);
  };
  return (
    <div className={open ? 'collapsible-container open' : 'collapsible-container'}>
      <div className="collapsible-trigger" onClick={toggle}>
        <BlockField block={block} parentId={parentId} field="title" className="collapsible-title-editor" />
      </div>
      <div className="collapsible-content">
        <div className="collapsible-inner">
          <BlockChildren blocks={block.children} parentId={block.id} />
        </div>
      </div>
    </div>
  );
}
