// The "Blocks" tab: a click (or Enter on the focused entry) adds the block
// after the selection, or at the end.

import { Fragment } from 'react';
import { useBlockOps } from '../context/BlockOpsContext';
import { pasteTarget } from '../selection/SelectionStore';
import { useSelection } from '../selection/SelectionContext';
import { useCanvasPointer } from './canvasPointerContext';
import { keepFocus } from './keepFocus';
import { PALETTE_GROUPS } from './palette';

export function Palette() {
  const { addBlock, getBlocks } = useBlockOps();
  const selection = useSelection();
  const pointer = useCanvasPointer();
  const add = (type: string) => {
    const selected = selection.getSelectedIds();
    const target = pasteTarget(getBlocks(), selected);
    const result = addBlock(type, target.insertAt, target.targetParentId, 'top');
    // Repeated clicks add blocks one after another.
    if (result?.newBlockId !== undefined && selected.length > 0) selection.setSelectedBlockIds([result.newBlockId]);
  };
  return (
    <div className="palette">
      {PALETTE_GROUPS.map((group, index) => (
        <Fragment key={group.label}>
          {index > 0 && <hr className="palette-rule" />}
          <div className="palette-label">{group.label}</div>
          {group.entries.map((entry) => (
            <button
              key={entry.type}
              type="button"
              className={`tool-block ${entry.type}`}
              onMouseDown={(event) => {
                keepFocus(event);
                pointer?.pressPalette(event.nativeEvent, entry.type);
              }}
              onClick={() => add(entry.type)}
            >
              {entry.label}
            </button>
          ))}
        </Fragment>
      ))}
    </div>
  );
}
