// Shows a link's full address under it while the pointer is over it.

import { useEffect, useState, type RefObject } from 'react';
import { createPortal } from 'react-dom';

interface Shown {
  href: string;
  left: number;
  top: number;
}

export function LinkHoverPreview({ containerRef }: { containerRef: RefObject<HTMLElement | null> }) {
  const [shown, setShown] = useState<Shown | null>(null);
  useEffect(() => {
    const container = containerRef.current;
    if (!container) return;
    const over = (event: MouseEvent) => {
      const link = (event.target as Element | null)?.closest?.('a');
      if (!link || !container.contains(link)) return;
      const box = link.getBoundingClientRect();
      setShown({ href: link.getAttribute('href') ?? '', left: box.left, top: box.bottom + 8 });
    };
    const out = (event: MouseEvent) => {
      const link = (event.target as Element | null)?.closest?.('a');
      if (!link) return;
      const to = event.relatedTarget as Node | null;
      if (!to || !link.contains(to)) setShown(null);
    };
    container.addEventListener('mouseover', over);
    container.addEventListener('mouseout', out);
    return () => {
      container.removeEventListener('mouseover', over);
      container.removeEventListener('mouseout', out);
    };
  }, [containerRef]);
  if (!shown) return null;
  return createPortal(
    <div className="link-hover-preview" style={{ position: 'fixed', left: shown.left, top: shown.top, zIndex: 1100 }}>
      {shown.href}
    </div>,
    document.body,
  );
}
