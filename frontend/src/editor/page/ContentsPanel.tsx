// The contents panel: the note's headings nested by level, their formulas
// typeset, a click scrolling to the heading, and the heading in view marked.

import { memo, useEffect, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { CONTENTS_DELIMITERS, typesetMath } from '../../math';
import { FIELD_KATEX_OPTIONS } from '../../math/typesetMath';
import { scrollBlockIntoView } from '../context/scrollBlockIntoView';
import type { BlockDrawing } from './blockDrawing';
import { keepFocus } from './keepFocus';
import { nestContents, type ContentsItem, type ContentsNode } from './contents';

export interface ContentsPanelProps {
  items: readonly ContentsItem[];
  /** Ids of every heading block, joined, so the watch renews only when they change. */
  headingIdsKey: string;
  /** Heading elements are replaced when their blocks are drawn: the watch renews then. */
  drawing: BlockDrawing;
  collapsed: boolean;
  onToggle: () => void;
}

const CONTENTS_KATEX = { ...FIELD_KATEX_OPTIONS, throwOnError: false };
/** How long the page must stay still after a contents click before the watch marks headings again. */
const CLICK_SETTLE_MS = 250;

export const ContentsPanel = memo(function ContentsPanel({ items, headingIdsKey, drawing, collapsed, onToggle }: ContentsPanelProps) {
  const [active, setActive] = useState<number | null>(null);
  const tree = useMemo(() => nestContents(items), [items]);
  const drawnVersion = useSyncExternalStore(drawing.subscribe, drawing.getVersion);

  useEffect(() => {
    if (headingIdsKey === '') return;
    const elements = headingIdsKey
      .split(',')
      .map((id) => document.getElementById(`block-${id}`))
      .filter((e): e is HTMLElement => e !== null);
    const observer = new IntersectionObserver(
      (entries) => {
        let best: IntersectionObserverEntry | null = null;
        for (const entry of entries) {
          if (entry.isIntersecting && (!best || entry.boundingClientRect.top < best.boundingClientRect.top)) best = entry;
        }
        if (best && !followingClick.current) setActive(Number((best.target as HTMLElement).dataset.blockId));
      },
      { rootMargin: '-80px 0px -60% 0px', threshold: 0 },
    );
    for (const element of elements) observer.observe(element);
    return () => observer.disconnect();
  }, [headingIdsKey, drawnVersion]);

  // While the page scrolls to a clicked heading, headings passing by (or a
  // watch renewed as blocks are drawn on the way) must not take the mark
  // from it; it keeps the mark too when the note ends before the heading
  // reaches the top. The watch takes over once scrolling has settled.
  const followingClick = useRef(false);
  const settleTimer = useRef<number | undefined>(undefined);
  useEffect(() => {
    const settleLater = () => {
      if (!followingClick.current) return;
      window.clearTimeout(settleTimer.current);
      settleTimer.current = window.setTimeout(() => (followingClick.current = false), CLICK_SETTLE_MS);
    };
    window.addEventListener('scroll', settleLater, { capture: true, passive: true });
    return () => {
      window.removeEventListener('scroll', settleLater, { capture: true });
      window.clearTimeout(settleTimer.current);
    };
  }, []);

  const go = (id: number) => {
    followingClick.current = true;
    window.clearTimeout(settleTimer.current);
    settleTimer.current = window.setTimeout(() => (followingClick.current = false), CLICK_SETTLE_MS);
    scrollBlockIntoView(id, { force: true });
    setActive(id);
  };

  const renderNodes = (nodes: ContentsNode[]) => (
    <ul className="toc-list">
      {nodes.map((node) => (
        <li key={node.item.blockId} className="toc-item">
          <button
            type="button"
            className={node.item.blockId === active ? 'toc-link active' : 'toc-link'}
            data-level={node.item.level}
            onMouseDown={keepFocus}
            onClick={() => go(node.item.blockId)}
          >
            <TocLabel label={node.item.label} />
          </button>
          {node.children.length > 0 && renderNodes(node.children)}
        </li>
      ))}
    </ul>
  );

  return (
    <aside className={collapsed ? 'contents collapsed' : 'contents'}>
      <button type="button" className="contents-toggle" onMouseDown={keepFocus} onClick={onToggle} aria-label="Toggle contents">
        {collapsed ? '▶' : '◀'}
      </button>
      {!collapsed && (
        <div className="contents-body">
          <div className="toc-title">Contents</div>
          {items.length === 0 ? <p className="toc-empty">No headings yet</p> : renderNodes(tree)}
        </div>
      )}
    </aside>
  );
});

/** A label with its formulas typeset; drawn outside React, which must not reconcile typeset text. */
function TocLabel({ label }: { label: string }) {
  const span = useRef<HTMLSpanElement>(null);
  useLayoutEffect(() => {
    const element = span.current;
    if (!element) return;
    element.textContent = label;
    typesetMath(element, { delimiters: CONTENTS_DELIMITERS, katex: CONTENTS_KATEX });
  }, [label]);
  return <span ref={span} className="toc-label" />;
}
