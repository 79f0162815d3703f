// Which block types may stand inside which containers. The top level takes
// every type; a collapsible takes everything but dividers; the other
// containers take only the light types (paragraph, figure, geogebra,
// collapsible), so boxes of the same kind never nest directly.

const OUTSIDE_COLLAPSIBLE = new Set(['divider']);
const OUTSIDE_OTHER_CONTAINERS = new Set(['definition', 'theorem', 'example', 'hint', 'multiple-choice', 'divider']);

export function canNestInside(childType: string, parentType: string): boolean {
  const forbidden = parentType === 'collapsible' ? OUTSIDE_COLLAPSIBLE : OUTSIDE_OTHER_CONTAINERS;
  return !forbidden.has(childType);
}
