// What a dragged card carries: "file:" or "folder:" followed by the id.

export const DRAG_TYPE = 'text/plain';

export type DragKind = 'file' | 'folder';

export function dragPayload(kind: DragKind, id: string): string {
  return `${kind}:${id}`;
}

/** Kind and id split at the first ":"; null for an empty payload or text that is not a card's. */
export function parseDragPayload(payload: string): { kind: string; id: string } | null {
  const colon = payload.indexOf(':');
  if (colon < 0) return null;
  return { kind: payload.slice(0, colon), id: payload.slice(colon + 1) };
}
