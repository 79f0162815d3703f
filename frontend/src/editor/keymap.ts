// Keyboard shortcuts as data: a table of bindings, each naming the key it
// answers and what it runs. Fields and the editor page each keep a table and
// look the pressed key up in it, so a shortcut has one definition that a menu
// can also show.

export interface KeyBinding<Context> {
  /** What the binding does, in a word ("strikethrough"); menus and tests name it by this. */
  name: string;
  /** `event.key` in lower case. */
  key: string;
  /** `event.code` that also matches, for keys whose character depends on the keyboard layout. */
  code?: string;
  /** true: Shift must be held; false: Shift must not be held; absent: either. */
  shift?: boolean;
  run: (context: Context) => void;
}

/**
 * The binding of a Ctrl (or Cmd) shortcut, the first in table order; none
 * without Ctrl or Cmd or with Alt held.
 */
export function findKeyBinding<Context>(
  keymap: readonly KeyBinding<Context>[],
  event: Pick<KeyboardEvent, 'key' | 'code' | 'ctrlKey' | 'metaKey' | 'altKey' | 'shiftKey'>,
): KeyBinding<Context> | undefined {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return undefined;
  const key = event.key.toLowerCase();
  return keymap.find(
    (binding) =>
      (binding.shift === undefined || binding.shift === event.shiftKey) &&
      (binding.key === key || (binding.code !== undefined && binding.code === event.code)),
  );
}
