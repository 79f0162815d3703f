// Which stand-ins of a run lie within the near region. A run of a long note
// may hold hundreds of stand-ins and reach far beyond the view; rather than
// have the engine intersect every one of them with the view in every frame,
// the canvas watches the run and finds the stand-ins in it that are near from
// their offsets. They are stacked in order, so a binary search finds the
// first and the last without touching the others.

/** The stacked children of a run: their offsets from one origin and their heights, in the same pixels as the range. */
export interface StackedChildren {
  count: number;
  top: (index: number) => number;
  height: (index: number) => number;
}

/** A range of child indexes, `first` included and `end` not: empty when they are equal. */
export interface ChildRange {
  first: number;
  end: number;
}

/**
 * The children whose box meets `top`..`bottom`, `origin` being where offset
 * 0 lies in the range's coordinates. A box that only touches an edge counts,
 * as it does for an IntersectionObserver.
 */
export function childrenWithin(children: StackedChildren, origin: number, top: number, bottom: number): ChildRange {
  if (top > bottom) return { first: 0, end: 0 };
  const first = firstHolding(0, children.count, (i) => origin + children.top(i) + children.height(i) >= top);
  const end = firstHolding(first, children.count, (i) => origin + children.top(i) > bottom);
  return { first, end };
}

/** The first index in low..high at which `holds` is true, given it stays true from there on (high when it never is). */
function firstHolding(low: number, high: number, holds: (index: number) => boolean): number {
  while (low < high) {
    const middle = (low + high) >> 1;
    if (holds(middle)) high = middle;
    else low = middle + 1;
  }
  return low;
}
