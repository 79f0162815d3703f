// What the two sides of each synced note last agreed on, kept in local
// storage. Every change reads the stored object afresh and changes one entry,
// so a push that ends during a refresh cannot erase another note's entry; an
// agreement already stored is not written again.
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

function parse(text: string | null): Record<string, unknown> {
  try {
    const parsed: unknown = JSON.parse(text ?? '{}');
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
  // A refresh reads and writes once per note: the stored text is parsed again
  // only when it is not the one last read or written here.
  let known: { text: string | null; all: Record<string, unknown> } | null = null;
  const readAll = () => {
    let text: string | null = null;
    try {
      text = storage?.getItem(BASELINES_KEY) ?? null;
    } catch {
      // unreadable storage holds nothing
    }
    if (known?.text !== text) known = { text, all: parse(text) };
    return known.all;
  };
  const change = (edit: (all: Record<string, unknown>) => void) => {
    const all = { ...readAll() };
    edit(all);
    const text = JSON.stringify(all);
    try {
      storage?.setItem(BASELINES_KEY, text);
      known = { text, all };
    } catch {
      // a full or refused storage only costs a question at the next refresh
    }
  };
  const get = (id: string) => {
    const all = readAll();
    return Object.prototype.hasOwnProperty.call(all, id) ? readBaseline(all[id]) : null;
  };
  return {
    get,
    set: (id, baseline) => {
      const stored = get(id);
      const same =
        stored?.localFingerprint === baseline.localFingerprint &&
        stored.cloudFingerprint === baseline.cloudFingerprint &&
        stored.cloudUpdatedAt === baseline.cloudUpdatedAt;
      if (!same) change((all) => (all[id] = { ...baseline }));
    },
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
