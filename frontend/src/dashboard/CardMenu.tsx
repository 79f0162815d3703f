// The "⋮" menu in a card's corner. A pointer press anywhere outside the card
// closes it; choosing an item closes it before the item's action runs.

import { useEffect, useState, type RefObject } from 'react';

export interface MenuItem {
  label: string;
  danger?: boolean;
  onSelect: () => void;
}

export function CardMenu({ items, cardRef }: { items: MenuItem[]; cardRef: RefObject<HTMLElement | null> }) {
  const [open, setOpen] = useState(false);

  useEffect(() => {
    if (!open) return;
    const onPointerDown = (event: Event) => {
      if (!(event.target instanceof Node) || !cardRef.current?.contains(event.target)) setOpen(false);
    };
    document.addEventListener('pointerdown', onPointerDown, true);
    return () => document.removeEventListener('pointerdown', onPointerDown, true);
  }, [open, cardRef]);

  return (
    <>
      <button
        type="button"
        className="card-menu-button"
        aria-label="Card menu"
        aria-haspopup="menu"
        aria-expanded={open}
        draggable={false}
        onClick={(event) => {
          event.stopPropagation();
          setOpen((was) => !was);
        }}
      >
        ⋮
      </button>
      {open && (
        <div className="card-menu" role="menu" onClick={(event) => event.stopPropagation()}>
          {items.map((item) => (
            <button
              key={item.label}
              type="button"
              role="menuitem"
              className={`card-menu-item${item.danger ? ' danger' : ''}`}
              onClick={() => {
                setOpen(false);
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
