// The "⋮" menu in a card's corner, opened by its button or from the keyboard
// on the focused card (the menu key or Shift+F10). It behaves as a desktop menu: the first item takes the focus,
// arrows, Home and End move between items, Escape closes it and gives the
// focus back to the card, and it closes when the focus or a pointer press
// goes elsewhere. Near the bottom of the visible area it opens upward.
// Choosing an item closes it, focuses the card, then runs the item, so a
// dialog the item opens gives the focus back to the card.

import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent, type RefObject } from 'react';
import { onMenuKeys } from '../ui/menuKeys';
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

export function CardMenu({ items, cardRef }: { items: MenuItem[]; cardRef: RefObject<HTMLElement | null> }) {
  const [open, setOpen] = useState(false);
  const [above, setAbove] = useState(false);
  const menuRef = useRef<HTMLDivElement>(null);

  const close = (refocusCard: boolean) => {
    setOpen(false);
    if (refocusCard) cardRef.current?.focus();
  };

  // The focused card opens its menu from the keyboard.
  useEffect(() => {
    const card = cardRef.current;
    if (!card) return;
    const onKeyDown = (event: globalThis.KeyboardEvent) => {
      if (event.target !== card || !opensMenu(event)) return;
      event.preventDefault();
      setOpen(true);
    };
    card.addEventListener('keydown', onKeyDown);
    return () => card.removeEventListener('keydown', onKeyDown);
  }, [cardRef]);

  useEffect(() => {
    if (!open) return;
    const onPointerDown = (event: Event) => {
      if (!(event.target instanceof Node) || !cardRef.current?.contains(event.target)) setOpen(false);
    };
    document.addEventListener('pointerdown', onPointerDown, true);
    return () => document.removeEventListener('pointerdown', onPointerDown, true);
  }, [open, cardRef]);

  // Placed before it is painted: downward if it fits, else upward.
  useLayoutEffect(() => {
    const menu = menuRef.current;
    // Placed anew at every opening; a closed menu (every card's, most of the time) costs nothing here.
    if (!open || !menu) return;
    const area = scrollRootOf(menu)?.getBoundingClientRect();
    const visibleTop = Math.max(0, area?.top ?? 0) + EDGE_MARGIN_PX;
    const visibleBottom = Math.min(window.innerHeight, area?.bottom ?? Infinity) - EDGE_MARGIN_PX;
    const rect = menu.getBoundingClientRect();
    const roomBelow = visibleBottom - rect.top;
    const roomAbove = (cardRef.current?.getBoundingClientRect().top ?? rect.top) - visibleTop;
    setAbove(rect.height > roomBelow && roomAbove > roomBelow);
    menu.querySelector<HTMLElement>('[role="menuitem"]')?.focus();
  }, [open, cardRef]);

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
          setOpen((was) => !was);
        }}
      >
        ⋮
      </button>
      {open && (
        <div
          ref={menuRef}
          className={`card-menu${above ? ' above' : ''}`}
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
              onClick={() => {
                close(true);
                item.onSelect();
              }}
            >
              {item.label}
            </button>
          ))}
        </div>
      )}
    </>
  );
}
