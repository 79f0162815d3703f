// After the interface reloads itself (sync does this), the dashboard comes
// back at the scroll position it had, from a one-time entry in session storage.

export const RESTORE_SCROLL_KEY = 'mathloom:restore-scroll';

interface ScrollPosition {
  windowX: number;
  windowY: number;
  dashboardTop: number;
}

/** Removes the entry and answers its positions (0 for absent ones), or null when there is none or it is unreadable. */
export function takeRestoreScroll(): ScrollPosition | null {
  let raw: string | null;
  try {
    raw = sessionStorage.getItem(RESTORE_SCROLL_KEY);
    if (raw === null) return null;
    sessionStorage.removeItem(RESTORE_SCROLL_KEY);
  } catch {
    return null;
  }
  try {
    const saved: unknown = JSON.parse(raw);
    if (!saved || typeof saved !== 'object') return null;
    const number = (key: string) => {
      const value = (saved as Record<string, unknown>)[key];
      return typeof value === 'number' && Number.isFinite(value) ? value : 0;
    };
    return { windowX: number('windowX'), windowY: number('windowY'), dashboardTop: number('dashboardTop') };
  } catch {
    return null;
  }
}

/** On the next frame, scrolls the window and the dashboard's main area back. */
export function restoreScroll(main: HTMLElement | null): void {
  const position = takeRestoreScroll();
  if (!position) return;
  requestAnimationFrame(() => {
    window.scrollTo(position.windowX, position.windowY);
    if (main) main.scrollTop = position.dashboardTop;
  });
}
