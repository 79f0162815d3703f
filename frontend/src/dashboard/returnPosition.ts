// Where the dashboard was when the user left it for a note: the folder and how
// far its main area was scrolled. Kept in memory for the life of the
// interface, so coming back from a note shows the same place. The dashboard
// stays mounted while the user moves between folders, so only a return reads
// it; opening a folder from the tree still starts at its top.

export interface ReturnPosition {
  /** The folder shown ("" for the top level). */
  folder: string;
  scrollTop: number;
}

let saved: ReturnPosition | null = null;

export function rememberReturnPosition(position: ReturnPosition): void {
  saved = position;
}

/** The position the dashboard was left at, if it was left in this folder. */
export function returnPositionFor(folder: string): ReturnPosition | null {
  return saved && saved.folder === folder ? saved : null;
}
