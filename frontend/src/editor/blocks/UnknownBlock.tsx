// A block of a kind this version does not know shows its content as one plain text.

import type { BlockKindProps } from './blockKind';

export function UnknownBlock({ block }: BlockKindProps) {
  const content = block.content;
  const text = typeof content === 'string' ? plainText(content) : content == null ? '' : JSON.stringify(content);
  return <div className="box-content unknown-block">{text}</div>;
}

function plainText(html: string): string {
  // A parsed document is inert: nothing in it loads or runs.
  return new DOMParser().parseFromString(html, 'text/html').body.textContent ?? '';
}
