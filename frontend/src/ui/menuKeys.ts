// Arrow keys, Home and End move the focus through a menu's items, wrapping
// around; Escape closes it. One rule for every menu of the app.

import type { KeyboardEvent } from 'react';
import { rovingIndex } from './rovingIndex';

export function onMenuKeys(event: KeyboardEvent, menu: HTMLElement | null, itemSelector: string, close: () => void): void {
  if (event.key === 'Escape') {
    event.preventDefault();
    event.stopPropagation();
    close();
    return;
  }
  const entries = [...(menu?.querySelectorAll<HTMLElement>(itemSelector) ?? [])];
  const next = rovingIndex(event.key, entries.indexOf(document.activeElement as HTMLElement), entries.length);
  if (next === null) return;
  event.preventDefault();
  entries[next]?.focus();
}
