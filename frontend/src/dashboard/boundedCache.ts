// A cache with a budget: every entry has a cost (its size, in whatever unit
// the caller measures), and once the total passes the budget, or the number
// of entries passes its limit, the least recently used entries leave first.
// A value costing more than the whole budget is not kept at all, so a single
// huge entry cannot empty the cache of everything else.

export interface CacheLimits {
  /** The most the kept entries may cost together. */
  maxCost: number;
  /** The most entries kept, whatever they cost. */
  maxEntries: number;
}

export class BoundedCache<V> {
  // A Map iterates in insertion order: the first key is the least recently used.
  private readonly entries = new Map<string, { value: V; cost: number }>();
  private total = 0;

  constructor(private readonly limits: CacheLimits) {}

  /** The value kept for the key, which becomes the most recently used; undefined when none is kept. */
  get(key: string): V | undefined {
    const entry = this.entries.get(key);
    if (!entry) return undefined;
    this.entries.delete(key);
    this.entries.set(key, entry);
    return entry.value;
  }

  /** Keeps the value as the most recently used, replacing any earlier one for the key, then evicts down to the limits. */
  set(key: string, value: V, cost: number): void {
    this.delete(key);
    if (!(cost >= 0) || cost > this.limits.maxCost || this.limits.maxEntries < 1) return;
    this.entries.set(key, { value, cost });
    this.total += cost;
    for (const [oldest, entry] of this.entries) {
      if (this.total <= this.limits.maxCost && this.entries.size <= this.limits.maxEntries) break;
      this.entries.delete(oldest);
      this.total -= entry.cost;
    }
  }

  delete(key: string): void {
    const entry = this.entries.get(key);
    if (!entry) return;
    this.entries.delete(key);
    this.total -= entry.cost;
  }

  clear(): void {
    this.entries.clear();
    this.total = 0;
  }

  get size(): number {
    return this.entries.size;
  }

  /** What the kept entries cost together. */
  get cost(): number {
    return this.total;
  }

  /** The kept keys, least recently used first. */
  keys(): string[] {
    return [...this.entries.keys()];
  }
}
