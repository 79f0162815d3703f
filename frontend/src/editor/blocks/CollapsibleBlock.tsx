// A section that opens and closes; it starts open, and the state is not
// stored in the note (the page remembers it while it is open).

import type { MouseEvent } from 'react';
import { BlockField } from './BlockField';
import type { BlockKindProps } from './blockKind';
import { useSectionOpen } from './openSections';

export function CollapsibleBlock({ block, parentId, childBlocks }: BlockKindProps) {
  const [open, toggleOpen] = useSectionOpen(block.id);
  const toggle = (event: MouseEvent) => {
    // A click inside the title while it is being edited belongs to the text.
    if ((event.target as Element).closest?.('[contenteditable="true"]')) return;
    toggleOpen();
  };
  return (
    <div className={open ? 'collapsible-container open' : 'collapsible-container'}>
      <div className="collapsible-trigger" onClick={toggle}>
        <BlockField block={block} parentId={parentId} field="title" className="collapsible-title-editor" />
      </div>
      <div className="collapsible-content">
        <div className="collapsible-inner">
          {childBlocks}
        </div>
      </div>
    </div>
  );
}
