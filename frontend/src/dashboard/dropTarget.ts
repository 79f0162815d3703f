// Drop targets for moving notes and folders: the sidebar items, the
// breadcrumb folders and the folder cards. A target is highlighted while
// something is dragged over it.

import type { DragEvent } from 'react';
import { DRAG_TYPE } from './dragPayload';

export interface DropControl {
  /** Which target is highlighted, by key; null for none. */
  setOver(update: (current: string | null) => string | null): void;
  /** Moves what the payload names into the folder (null: the top level). */
  drop(payload: string, folderId: string | null): void;
}

/** Event handlers that make an element the drop target with the given key. */
export function dropTargetHandlers(control: DropControl, key: string, folderId: string | null) {
  const accept = (event: DragEvent) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = 'move';
    control.setOver((current) => (current === key ? current : key));
  };
  return {
    onDragEnter: accept,
    onDragOver: accept,
    onDragLeave: (event: DragEvent) => {
      // Moving onto a child of the target still counts as over it.
      if (event.relatedTarget instanceof Node && event.currentTarget.contains(event.relatedTarget)) return;
      control.setOver((current) => (current === key ? null : current));
    },
    onDrop: (event: DragEvent) => {
      event.preventDefault();
      event.stopPropagation();
      control.setOver(() => null);
      control.drop(event.dataTransfer.getData(DRAG_TYPE), folderId);
    },
  };
}
