// A section that opens and closes; it starts open, and the state is not
// stored in the note (the page remembers it while it is open). Its title bar
// is a Tab stop that Enter or Space opens and closes; a closed section's
// blocks take no focus.

import type { KeyboardEvent, MouseEvent } from 'react';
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
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.target !== event.currentTarget || (event.key !== 'Enter' && event.key !== ' ')) return;
    event.preventDefault();
    toggleOpen();
  };
  return (
    <div className={open ? 'collapsible-container open' : 'collapsible-container'}>
      <div className="collapsible-trigger" role="button" tabIndex={0} aria-expanded={open} onClick={toggle} onKeyDown={onKeyDown}>
        <BlockField block={block} parentId={parentId} field="title" className="collapsible-title-editor" />
      </div>
      <div className="collapsible-content" inert={!open}>
        <div className="collapsible-inner">
          {childBlocks}
        </div>
      </div>
    </div>
  );
}
