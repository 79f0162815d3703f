// The editor page's keyboard map: one table from keys to commands, and the
// rule of where each key counts. Block keys are left to whatever holds the
// key when it comes from something that edits text; zoom keys work anywhere.

export type PageCommand =
  | 'undo'
  | 'redo'
  | 'selectAll'
  | 'deleteSelected'
  | 'copyBlocks'
  | 'cutBlocks'
  | 'pasteBlocks'
  | 'zoomIn'
  | 'zoomOut'
  | 'zoomReset';

/** "page": not from a text field, editable region, input, text area or select. */
export type KeyScope = 'page' | 'anywhere';

export interface KeyBinding {
  /** KeyboardEvent.key, exactly: a letter binding matches only the lower-case letter. */
  readonly key: string;
  readonly ctrl: boolean;
  readonly scope: KeyScope;
  readonly command: PageCommand;
}

export const PAGE_KEYMAP: readonly KeyBinding[] = [
  { key: 'z', ctrl: true, scope: 'page', command: 'undo' },
  { key: 'y', ctrl: true, scope: 'page', command: 'redo' },
  { key: 'a', ctrl: true, scope: 'page', command: 'selectAll' },
  { key: 'c', ctrl: true, scope: 'page', command: 'copyBlocks' },
  { key: 'x', ctrl: true, scope: 'page', command: 'cutBlocks' },
  // Also keeps the system clipboard's text, HTML or images from becoming blocks.
  { key: 'v', ctrl: true, scope: 'page', command: 'pasteBlocks' },
  { key: 'Delete', ctrl: false, scope: 'page', command: 'deleteSelected' },
  { key: 'Backspace', ctrl: false, scope: 'page', command: 'deleteSelected' },
  { key: '=', ctrl: true, scope: 'anywhere', command: 'zoomIn' },
  { key: '+', ctrl: true, scope: 'anywhere', command: 'zoomIn' },
  { key: '-', ctrl: true, scope: 'anywhere', command: 'zoomOut' },
  { key: '0', ctrl: true, scope: 'anywhere', command: 'zoomReset' },
];

/** Whether a key from this element belongs to a text being edited rather than to the page. */
export function editsText(target: EventTarget | null): boolean {
  if (!target || typeof (target as Element).closest !== 'function') return false;
  const element = target as Element;
  if (element.closest('input, textarea, select')) return true;
  if ((element as HTMLElement).isContentEditable) return true;
  return element.closest('[contenteditable]:not([contenteditable="false"])') !== null;
}

export interface KeyLike {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  target: EventTarget | null;
}

/** The command a key press runs on the page, or null when the page leaves it alone. */
export function pageCommandFor(event: KeyLike): PageCommand | null {
  const ctrl = event.ctrlKey || event.metaKey;
  if (event.altKey) return null;
  const binding = PAGE_KEYMAP.find((b) => b.key === event.key && b.ctrl === ctrl);
  if (!binding) return null;
  if (binding.scope === 'page' && editsText(event.target)) return null;
  return binding.command;
}
