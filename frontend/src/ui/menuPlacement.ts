// Where a menu opened at the pointer goes: its corner at the pointer, right
// and down of it, flipped to the other side on an axis where it would leave
// the visible area and the other side has more room, then held inside the
// area (a menu larger than the area starts at its top or left edge).

export interface Area {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** The start of a span of `size` opened at `at` within [min, max]. */
function placeAlong(at: number, size: number, min: number, max: number): number {
  let start = at;
  if (at + size > max && at - min > max - at) start = at - size;
  return Math.max(min, Math.min(start, max - size));
}

export function menuAtPoint(
  point: { x: number; y: number },
  size: { width: number; height: number },
  area: Area,
): { left: number; top: number } {
  return {
    left: placeAlong(point.x, size.width, area.left, area.right),
    top: placeAlong(point.y, size.height, area.top, area.bottom),
  };
}
