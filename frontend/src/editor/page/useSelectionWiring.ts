// How the block selection meets the rest of the page: a press elsewhere
// clears it, and one selected block becomes the editor target while no text
// is being edited, so that the side panel can show settings for it.

import { useEffect } from 'react';
import { useEditorContext } from '../context/EditorContext';
import { useBlockOps } from '../context/BlockOpsContext';
import { blocksOnPath, findPath } from '../model/tree';
import type { SelectionStore } from '../selection/SelectionStore';
import { useSelectedIds } from '../selection/SelectionContext';

/** A press on any of these keeps the selection. */
const KEEPS_SELECTION = [
  '.rich-text-field',
  '.block',
  'button',
  'input',
  'textarea',
  'select',
  'label',
  '[contenteditable="true"]',
  '.side-toolbar-collapse',
  '.font-item',
  '.skin-item',
  '.tool-block',
  '.divider-style-card',
  '.divider-settings',
].join(', ');

/** Clears the selection on a mouse press anywhere else in the page, seen before any element handles it. */
export function useClearSelectionOnPress(selection: SelectionStore): void {
  useEffect(() => {
    const press = (event: MouseEvent) => {
      const target = event.target as Element | null;
      if (target?.closest?.(KEEPS_SELECTION)) return;
      selection.clear();
    };
    window.addEventListener('mousedown', press, true);
    return () => window.removeEventListener('mousedown', press, true);
  }, [selection]);
}

/** Renders nothing: a component of its own, so that a selection change renders only it. */
export function SelectionEditorTarget(): null {
  useSelectionEditorTarget();
  return null;
}

function useSelectionEditorTarget(): void {
  const selected = useSelectedIds();
  const { activeEditor, activeBlockId, activeBlockParentId, setEditorTarget, clearEditorTarget } = useEditorContext();
  const { getBlocks } = useBlockOps();
  useEffect(() => {
    if (activeEditor) return;
    const blocks = getBlocks();
    const path = selected.length === 1 ? findPath(blocks, selected[0]) : null;
    if (!path) {
      if (activeBlockId !== null) clearEditorTarget();
      return;
    }
    const chain = blocksOnPath(blocks, path);
    const block = chain[chain.length - 1];
    const parentId = chain.length > 1 ? chain[chain.length - 2].id : null;
    if (block.id === activeBlockId && parentId === activeBlockParentId) return;
    setEditorTarget({
      blockId: block.id,
      parentId,
      type: block.type,
      heading: typeof block.heading === 'string' && block.heading ? block.heading : 'paragraph',
    });
  }, [selected, activeEditor, activeBlockId, activeBlockParentId, getBlocks, setEditorTarget, clearEditorTarget]);
}
