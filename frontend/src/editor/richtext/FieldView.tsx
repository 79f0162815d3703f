// A field in view mode: its stored HTML, sanitized, with the mathematics typeset.

import { useLayoutEffect, useRef, type MouseEvent } from 'react';
import { typesetField } from '../../math/typesetMath';
import { isBlankFieldHtml, sanitizeFieldHtml } from './viewHtml';

export const EMPTY_HINT = 'Edit your text...';

export interface FieldViewProps {
  value: string;
  className: string;
  onEnterEdit: () => void;
}

export function FieldView({ value, className, onEnterEdit }: FieldViewProps) {
  const surface = useRef<HTMLDivElement>(null);
  const blank = isBlankFieldHtml(value);

  useLayoutEffect(() => {
    const element = surface.current;
    if (!element || blank) return;
    element.innerHTML = sanitizeFieldHtml(value);
    typesetField(element);
  }, [value, blank]);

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
