import type { BlockKindProps } from './BlockView';
import { dividerStyleOf } from './dividerRules';

export function DividerBlock({ block }: BlockKindProps) {
  return <div className={`divider-line divider-${dividerStyleOf(block)}`} />;
}
