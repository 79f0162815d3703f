// Arrow keys, Home and End move the focus through a menu's items, wrapping
// around; Escape closes it. One rule for every menu of the app.

import type { KeyboardEvent } from 'react';

export function onMenuKeys(event: KeyboardEvent, menu: HTMLElement | null, itemSelector: string, close: () => void): void {
  if (event.key === 'Escape') {
    event.preventDefault();
    event.stopPropagation();
    close();
    return;
  }
  const entries = [...(menu?.querySelectorAll<HTMLElement>(itemSelector) ?? [])];
  const at = entries.indexOf(document.activeElement as HTMLElement);
  let next: number | null = null;
  if (event.key === 'ArrowDown') next = (at + 1) % entries.length;
  else if (event.key === 'ArrowUp') next = (at - 1 + entries.length) % entries.length;
  else if (event.key === 'Home') next = 0;
  else if (event.key === 'End') next = entries.length - 1;
  if (next === null) return;
  event.preventDefault();
  entries[next]?.focus();
}
