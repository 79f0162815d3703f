// What the two sides of each synced note last agreed on, kept in local
// storage. Every change reads the stored object afresh and changes one entry,
// so a push that ends during a refresh cannot erase another note's entry.
// Storage failures are ignored: a lost baseline makes the next refresh ask.

export const BASELINES_KEY = 'mathloom:sync-baselines';

export interface Baseline {
  localFingerprint: string;
  cloudFingerprint: string;
  /** The cloud version time at that agreement; the base of the next push. */
  cloudUpdatedAt: string | null;
}

export interface BaselineStore {
  get(id: string): Baseline | null;
  set(id: string, baseline: Baseline): void;
  remove(id: string): void;
}

type StorageLike = Pick<Storage, 'getItem' | 'setItem'>;

function readAll(storage: StorageLike | null): Record<string, unknown> {
  try {
    const parsed: unknown = JSON.parse(storage?.getItem(BASELINES_KEY) ?? '{}');
    return parsed && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as Record<string, unknown>) : {};
  } catch {
    return {};
  }
}

/** An entry counts only when both of its fingerprints are texts. */
export function readBaseline(value: unknown): Baseline | null {
  if (!value || typeof value !== 'object') return null;
  const entry = value as Record<string, unknown>;
  if (typeof entry.localFingerprint !== 'string' || typeof entry.cloudFingerprint !== 'string') return null;
  return {
    localFingerprint: entry.localFingerprint,
    cloudFingerprint: entry.cloudFingerprint,
    cloudUpdatedAt: typeof entry.cloudUpdatedAt === 'string' ? entry.cloudUpdatedAt : null,
  };
}

function defaultStorage(): StorageLike | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

export function storageBaselines(storage: StorageLike | null = defaultStorage()): BaselineStore {
  const change = (edit: (all: Record<string, unknown>) => void) => {
    const all = readAll(storage);
    edit(all);
    try {
      storage?.setItem(BASELINES_KEY, JSON.stringify(all));
    } catch {
      // a full or refused storage only costs a question at the next refresh
    }
  };
  return {
    get: (id) => {
      const all = readAll(storage);
      return Object.prototype.hasOwnProperty.call(all, id) ? readBaseline(all[id]) : null;
    },
    set: (id, baseline) => change((all) => (all[id] = baseline)),
    remove: (id) => change((all) => delete all[id]),
  };
}

/** Baselines held in memory, for tests and models. */
export function memoryBaselines(): BaselineStore & { entries: Map<string, Baseline> } {
  const entries = new Map<string, Baseline>();
  return {
    entries,
    get: (id) => entries.get(id) ?? null,
    set: (id, baseline) => void entries.set(id, { ...baseline }),
    remove: (id) => void entries.delete(id),
  };
}
