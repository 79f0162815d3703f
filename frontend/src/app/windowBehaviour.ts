// What makes the window behave as a desktop application rather than a web
// page: the engine's own context menu (Back, Forward, Stop, Reload) never
// shows, except the text-editing one inside fields and editable areas and the
// Copy menu over selected text; and Ctrl+A selects within a field, never the
// whole window. Handlers of pages and fields run first: whatever they already
// handled (defaultPrevented) is left alone, so the editor keeps its own Ctrl+A.

/** Whether the element takes typed text: an input, a text area or an editable area. */
export function isEditable(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  if (target.closest('input, textarea, select')) return true;
  return target instanceof HTMLElement ? target.isContentEditable || !!target.closest('[contenteditable="true"], [contenteditable=""]') : false;
}

function hasSelectedText(doc: Document): boolean {
  const selection = doc.getSelection();
  return !!selection && !selection.isCollapsed && selection.toString().trim() !== '';
}

/** Installs the window's behaviour on the document; answers the function that removes it. */
export function installWindowBehaviour(doc: Document): () => void {
  const win = doc.defaultView!;
  const onContextMenu = (event: MouseEvent) => {
    if (event.defaultPrevented || isEditable(event.target) || hasSelectedText(doc)) return;
    event.preventDefault();
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.defaultPrevented || !(event.ctrlKey || event.metaKey) || event.altKey) return;
    if (event.key.toLowerCase() === 'a' && !isEditable(event.target)) event.preventDefault();
  };
  // On the window, in the bubbling phase: after every handler on the page.
  win.addEventListener('contextmenu', onContextMenu);
  win.addEventListener('keydown', onKeyDown);
  return () => {
    win.removeEventListener('contextmenu', onContextMenu);
    win.removeEventListener('keydown', onKeyDown);
  };
}
