// The frame around every block: the wrapper the page finds blocks by, the
// block box with its state classes, the delete button shown while the
// pointer is over the block or the keyboard's focus is in it (always there,
// so Tab reaches it), and selecting by click.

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

/** Whether the user is at the block (pointer over it or keyboard focus in it), shared with its content (figure controls, clipboard polling). */
export const HoverContext = createContext(false);

/**
 * Whether the focus came from the keyboard onto a control. A control clicked
 * with the mouse keeps the focus but not the block's controls in sight once
 * the pointer leaves; a text being edited is no keyboard visit either.
 */
function focusedByKeyboard(target: EventTarget): boolean {
  return target instanceof HTMLElement && !target.isContentEditable && target.matches(':focus-visible');
}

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
  const [focusedIn, setFocusedIn] = useState(false);
  const atBlock = hovered || focusedIn;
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
      onFocus={(event) => setFocusedIn(focusedByKeyboard(event.target))}
      onBlur={(event) => {
        if (!(event.relatedTarget instanceof Node) || !event.currentTarget.contains(event.relatedTarget)) setFocusedIn(false);
      }}
    >
      <div className={boxClass} onClick={onClick} onMouseDown={onMouseDown}>
        <EditingReportContext.Provider value={report}>
          <AncestorSelectedContext.Provider value={selected}>
            <HoverContext.Provider value={atBlock}>{children}</HoverContext.Provider>
          </AncestorSelectedContext.Provider>
        </EditingReportContext.Provider>
      </div>
      <button
        type="button"
        className={atBlock ? 'delete-btn shown' : 'delete-btn'}
        title="Delete block"
        aria-label="Delete block"
        onMouseDown={(event) => event.preventDefault()}
        onClick={(event) => {
          event.stopPropagation();
          deleteBlock(id);
        }}
      >
        <CloseIcon />
      </button>
    </div>
  );
}
