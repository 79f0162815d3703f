import type { BlockKindProps } from './blockKind';
import { dividerStyleOf } from './dividerRules';

export function DividerBlock({ block }: BlockKindProps) {
  return <div className={`divider-line divider-${dividerStyleOf(block)}`} />;
}
