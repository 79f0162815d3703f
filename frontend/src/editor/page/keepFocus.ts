import type { MouseEvent } from 'react';

/** Chrome buttons must not take the focus, or a click on them would end a field's edit mode. */
export function keepFocus(event: MouseEvent): void {
  event.preventDefault();
}
