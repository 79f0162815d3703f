// A field in view mode: its stored HTML, sanitized, with the mathematics typeset.

import { useLayoutEffect, useMemo, useRef, type MouseEvent } from 'react';
import { typesetField } from '../../math/typesetMath';
import { isBlankShownHtml, sanitizeFieldHtml } from './viewHtml';

export const EMPTY_HINT = 'Edit your text...';

export interface FieldViewProps {
  value: string;
  className: string;
  onEnterEdit: () => void;
}

export function FieldView({ value, className, onEnterEdit }: FieldViewProps) {
  const surface = useRef<HTMLDivElement>(null);
  // Sanitised once per value: both the blank test and the display use it.
  const shown = useMemo(() => (value.trim() === '' ? '' : sanitizeFieldHtml(value)), [value]);
  const blank = isBlankShownHtml(shown);

  useLayoutEffect(() => {
    const element = surface.current;
    if (!element || blank) return;
    element.innerHTML = shown;
    typesetField(element);
  }, [shown, blank]);

  const enter = (event: MouseEvent) => {
    event.preventDefault();
    event.stopPropagation();
    onEnterEdit();
  };

  if (blank) {
    return (
      <div className={className} onDoubleClick={enter}>
        <span className="empty-hint">{EMPTY_HINT}</span>
      </div>
    );
  }
  return <div ref={surface} className={className} onDoubleClick={enter} />;
}
