// The "Blocks" tab: a click (or Enter or Space on the focused entry) adds the
// block after the selection, or at the end. The entries are one Tab stop:
// arrows, Home and End move between them, and Tab leaves from the last one
// used.

import { Fragment, useRef, useState, type KeyboardEvent } from 'react';
import { rovingIndex } from '../../ui/rovingIndex';
import { useBlockOps } from '../context/BlockOpsContext';
import { pasteTarget } from '../selection/SelectionStore';
import { useSelection } from '../selection/SelectionContext';
import { useCanvasPointer } from './canvasPointerContext';
import { keepFocus } from './keepFocus';
import { PALETTE_GROUPS } from './palette';

const ENTRY_COUNT = PALETTE_GROUPS.reduce((n, group) => n + group.entries.length, 0);

export function Palette() {
  const { addBlock, getBlocks } = useBlockOps();
  const selection = useSelection();
  const pointer = useCanvasPointer();
  const [current, setCurrent] = useState(0);
  const list = useRef<HTMLDivElement>(null);
  const add = (type: string) => {
    const selected = selection.getSelectedIds();
    const target = pasteTarget(getBlocks(), selected);
    const result = addBlock(type, target.insertAt, target.targetParentId, 'top');
    // Repeated clicks add blocks one after another.
    if (result?.newBlockId !== undefined && selected.length > 0) selection.setSelectedBlockIds([result.newBlockId]);
  };
  const onKeyDown = (event: KeyboardEvent) => {
    const next = rovingIndex(event.key, current, ENTRY_COUNT);
    if (next === null) return;
    event.preventDefault();
    setCurrent(next);
    list.current?.querySelectorAll<HTMLElement>('.tool-block')[next]?.focus();
  };
  let index = 0;
  return (
    <div ref={list} className="palette" role="toolbar" aria-label="Blocks" aria-orientation="vertical" onKeyDown={onKeyDown}>
      {PALETTE_GROUPS.map((group, groupIndex) => (
        <Fragment key={group.label}>
          {groupIndex > 0 && <hr className="palette-rule" />}
          <div className="palette-label">{group.label}</div>
          {group.entries.map((entry) => {
            const at = index++;
            return (
              <button
                key={entry.type}
                type="button"
                className={`tool-block ${entry.type}`}
                tabIndex={at === current ? 0 : -1}
                onMouseDown={(event) => {
                  keepFocus(event);
                  pointer?.pressPalette(event.nativeEvent, entry.type);
                }}
                onClick={() => {
                  setCurrent(at);
                  add(entry.type);
                }}
              >
                {entry.label}
              </button>
            );
          })}
        </Fragment>
      ))}
    </div>
  );
}
