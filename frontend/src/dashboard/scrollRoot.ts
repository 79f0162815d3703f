// The dashboard scrolls inside its main area, not the window. Observers that
// look ahead of what is visible must use that area as their root, or their
// margins would apply to the window and the area would clip them away.

export const SCROLL_AREA_CLASS = 'dashboard-main';

export function scrollRootOf(element: Element): Element | null {
  return element.closest(`.${SCROLL_AREA_CLASS}`);
}
