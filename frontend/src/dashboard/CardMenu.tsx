// The "⋮" menu in a card's corner, opened by its button, from the keyboard on
// the focused card (the menu key or Shift+F10), or by a right-click on the
// card, which opens it at the pointer. It behaves as a desktop menu: the
// first item takes the focus, arrows, Home and End move between items,
// Escape closes it and gives the focus back to the card, and it closes when
// the focus or a pointer press goes elsewhere. It stays inside the visible
// area: from the button it opens upward near the bottom; at the pointer it
// flips left or up near the right or bottom edge. Choosing an item closes
// it, focuses the card, then runs the item, so a dialog the item opens gives
// the focus back to the card.

import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent, type RefObject } from 'react';
import { menuAtPoint, type Area } from '../ui/menuPlacement';
import { onMenuKeys } from '../ui/menuKeys';
import { onPrimaryClick } from '../ui/primaryClick';
import { scrollRootOf } from './scrollRoot';

export interface MenuItem {
  label: string;
  danger?: boolean;
  disabled?: boolean;
  onSelect: () => void;
}

/** Room kept between an opened menu and the edge of the visible area. */
const EDGE_MARGIN_PX = 8;

/** The keys that open a focused element's menu, as in desktop toolkits. */
export function opensMenu(event: { key: string; shiftKey: boolean }): boolean {
  return event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey);
}

/** How a menu was opened: at the pointer (window coordinates), or from its button or a key. */
type Opening = { at: { x: number; y: number } | null };

/** The part of the window the dashboard's scroll area shows, less the margin. */
function visibleArea(menu: Element): Area {
  const area = scrollRootOf(menu)?.getBoundingClientRect();
  return {
    left: Math.max(0, area?.left ?? 0) + EDGE_MARGIN_PX,
    top: Math.max(0, area?.top ?? 0) + EDGE_MARGIN_PX,
    right: Math.min(window.innerWidth, area?.right ?? Infinity) - EDGE_MARGIN_PX,
    bottom: Math.min(window.innerHeight, area?.bottom ?? Infinity) - EDGE_MARGIN_PX,
  };
}

export function CardMenu({ items, cardRef }: { items: MenuItem[]; cardRef: RefObject<HTMLElement | null> }) {
  const [opening, setOpening] = useState<Opening | null>(null);
  const open = opening !== null;
  const [above, setAbove] = useState(false);
  const menuRef = useRef<HTMLDivElement>(null);

  const close = (refocusCard: boolean) => {
    setOpening(null);
    if (refocusCard) cardRef.current?.focus();
  };

  // The focused card opens its menu from the keyboard; a right-click on the
  // card opens it at the pointer.
  useEffect(() => {
    const card = cardRef.current;
    if (!card) return;
    const onKeyDown = (event: globalThis.KeyboardEvent) => {
      if (event.target !== card || !opensMenu(event)) return;
      event.preventDefault();
      setOpening({ at: null });
    };
    const onContextMenu = (event: MouseEvent) => {
      event.preventDefault();
      if (event.target instanceof Node && menuRef.current?.contains(event.target)) return;
      setOpening({ at: { x: event.clientX, y: event.clientY } });
    };
    // WebKitGTK may send the context menu event before the press's own
    // default action, which would move the focus to the card, away from the
    // menu just opened, and so close it: a press with another button than
    // the primary one leaves the focus where it is (the menu takes it).
    const onMouseDown = (event: MouseEvent) => {
      if (event.button !== 0) event.preventDefault();
    };
    card.addEventListener('keydown', onKeyDown);
    card.addEventListener('contextmenu', onContextMenu);
    card.addEventListener('mousedown', onMouseDown);
    return () => {
      card.removeEventListener('keydown', onKeyDown);
      card.removeEventListener('contextmenu', onContextMenu);
      card.removeEventListener('mousedown', onMouseDown);
    };
  }, [cardRef]);

  useEffect(() => {
    if (!open) return;
    const onPointerDown = (event: Event) => {
      if (!(event.target instanceof Node) || !cardRef.current?.contains(event.target)) setOpening(null);
    };
    document.addEventListener('pointerdown', onPointerDown, true);
    return () => document.removeEventListener('pointerdown', onPointerDown, true);
  }, [open, cardRef]);

  // Placed before it is painted. From the button: downward if it fits, else
  // upward. At the pointer: by the pointer rule, in the card's coordinates
  // (the card is the menu's containing block).
  useLayoutEffect(() => {
    const menu = menuRef.current;
    const card = cardRef.current;
    // Placed anew at every opening; a closed menu (every card's, most of the time) costs nothing here.
    if (!opening || !menu) return;
    card?.classList.add('menu-open');
    const area = visibleArea(menu);
    const rect = menu.getBoundingClientRect();
    if (opening.at && card) {
      const cardRect = card.getBoundingClientRect();
      const place = menuAtPoint(opening.at, { width: rect.width, height: rect.height }, area);
      menu.style.left = `${place.left - cardRect.left - card.clientLeft}px`;
      menu.style.top = `${place.top - cardRect.top - card.clientTop}px`;
    } else {
      const roomBelow = area.bottom - rect.top;
      const roomAbove = (card?.getBoundingClientRect().top ?? rect.top) - area.top;
      setAbove(rect.height > roomBelow && roomAbove > roomBelow);
    }
    menu.querySelector<HTMLElement>('[role="menuitem"]')?.focus();
    return () => card?.classList.remove('menu-open');
  }, [opening, cardRef]);

  const onMenuKeyDown = (event: KeyboardEvent) => onMenuKeys(event, menuRef.current, '[role="menuitem"]', () => close(true));

  return (
    <>
      <button
        type="button"
        className="card-menu-button"
        aria-label="Card menu"
        aria-haspopup="menu"
        aria-expanded={open}
        // The card is the one Tab stop; its menu opens from the keyboard there.
        tabIndex={-1}
        draggable={false}
        onClick={(event) => {
          event.stopPropagation();
          setOpening((was) => (was ? null : { at: null }));
        }}
      >
        ⋮
      </button>
      {opening && (
        <div
          ref={menuRef}
          className={`card-menu${opening.at ? ' at-pointer' : above ? ' above' : ''}`}
          role="menu"
          aria-label="Card menu"
          onClick={(event) => event.stopPropagation()}
          onKeyDown={onMenuKeyDown}
          onBlur={(event) => {
            if (!(event.relatedTarget instanceof Node) || !event.currentTarget.contains(event.relatedTarget)) close(false);
          }}
        >
          {items.map((item) => (
            <button
              key={item.label}
              type="button"
              role="menuitem"
              tabIndex={-1}
              disabled={item.disabled}
              className={`card-menu-item${item.danger ? ' danger' : ''}`}
              {...onPrimaryClick(() => {
                close(true);
                item.onSelect();
              })}
            >
              {item.label}
            </button>
          ))}
        </div>
      )}
    </>
  );
}
