// The frame around every block: the wrapper the page finds blocks by, the
// block box with its state classes, the delete button while the pointer is
// over it, and selecting by click.

import { createContext, useCallback, useContext, useMemo, useState, type MouseEvent, type ReactNode } from 'react';
import { useBlockOps } from '../context/BlockOpsContext';
import { useCanvasPointer } from '../page/canvasPointerContext';
import type { Block } from '../model/types';
import { useIsSelected, useSelection } from '../selection/SelectionContext';
import { EditingReportContext, useEditingReport } from './editingReport';
import { CloseIcon } from './icons';

/** Whether an enclosing block is selected (a selected block shows its children selected too). */
const AncestorSelectedContext = createContext(false);

/** Where a click selects nothing: the block's texts and controls keep it. */
const CLICK_KEEPERS = 'button, input, textarea, select, label, [contenteditable="true"], .rich-text-field, .geogebra-container';

/** Hover state shared with the block's content (figure controls, clipboard polling). */
export const HoverContext = createContext(false);

export interface BlockFrameProps {
  block: Block;
  children: ReactNode;
}

export function BlockFrame({ block, children }: BlockFrameProps) {
  const { deleteBlock, getBlocks } = useBlockOps();
  const selection = useSelection();
  const ownSelected = useIsSelected(block.id);
  const ancestorSelected = useContext(AncestorSelectedContext);
  const selected = ownSelected || ancestorSelected;
  const [hovered, setHovered] = useState(false);
  const [editingCount, setEditingCount] = useState(0);
  const reportUp = useEditingReport();
  const report = useCallback(
    (editing: boolean) => {
      setEditingCount((n) => Math.max(0, n + (editing ? 1 : -1)));
      reportUp(editing);
    },
    [reportUp],
  );

  const id = block.id;
  const onClick = useCallback(
    (event: MouseEvent) => {
      const target = event.target as Element;
      if (target.closest?.(CLICK_KEEPERS)) return;
      event.stopPropagation();
      selection.selectBlock(getBlocks(), id, event.ctrlKey || event.metaKey);
    },
    [selection, getBlocks, id],
  );

  // A press may begin a drag of this block (or of what its selection carries); enclosing blocks leave it.
  const pointer = useCanvasPointer();
  const editing = editingCount > 0;
  const onMouseDown = useCallback(
    (event: MouseEvent) => {
      if (pointer?.pressBlock(event.nativeEvent, id, editing)) event.stopPropagation();
    },
    [pointer, id, editing],
  );

  const type = typeof block.type === 'string' && block.type !== '' ? block.type : 'default';
  const boxClass = useMemo(
    () => ['block', type, editingCount > 0 ? 'editing' : '', selected ? 'selected' : ''].filter(Boolean).join(' '),
    [type, editingCount, selected],
  );

  return (
    <div
      className="block-wrapper"
      id={`block-${id}`}
      data-block-id={id}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
    >
      <div className={boxClass} onClick={onClick} onMouseDown={onMouseDown}>
        <EditingReportContext.Provider value={report}>
          <AncestorSelectedContext.Provider value={selected}>
            <HoverContext.Provider value={hovered}>{children}</HoverContext.Provider>
          </AncestorSelectedContext.Provider>
        </EditingReportContext.Provider>
      </div>
      {hovered && (
        <button
          type="button"
          className="delete-btn"
          title="Delete block"
          aria-label="Delete block"
          tabIndex={-1}
          onMouseDown={(event) => event.preventDefault()}
          onClick={(event) => {
            event.stopPropagation();
            deleteBlock(id);
          }}
        >
          <CloseIcon />
        </button>
      )}
    </div>
  );
}
