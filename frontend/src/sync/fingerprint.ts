// What a note's content is, for telling whether one side of the sync has
// changed: digests of JSON texts of its blocks and settings with every
// object's keys sorted, so the same note compares equal however its keys were
// ordered (the backend writes block keys in byte order, the editor in record
// order). Baselines keep two fingerprints per note in local storage, whose
// quota is a few megabytes: the notes' texts themselves would not fit there.

import { sha256Hex } from './sha256';

/** JSON text of a value with the keys of every object, at every depth, in sorted order. */
export function canonicalJson(value: unknown): string {
  if (value === null || typeof value !== 'object') {
    // JSON.stringify answers undefined for functions and undefined itself; both read as null.
    return JSON.stringify(value) ?? 'null';
  }
  if (Array.isArray(value)) return `[${value.map((item) => canonicalJson(item === undefined ? null : item)).join(',')}]`;
  const record = value as Record<string, unknown>;
  const members = Object.keys(record)
    .filter((key) => record[key] !== undefined)
    .sort()
    .map((key) => `${JSON.stringify(key)}:${canonicalJson(record[key])}`);
  return `{${members.join(',')}}`;
}

/** Whether nothing in the value can change any more: it and every object below it are frozen. */
function deeplyFrozen(value: unknown): boolean {
  if (value === null || typeof value !== 'object') return true;
  if (!Object.isFrozen(value)) return false;
  return Object.values(value).every(deeplyFrozen);
}

// The editor keeps its blocks deeply frozen and replaces only the blocks an
// edit touched, so after a keystroke in a long note only one block's digest
// is computed again.
const frozenBlockDigests = new WeakMap<object, string>();

function blockDigest(block: unknown): string {
  const known = block !== null && typeof block === 'object' ? frozenBlockDigests.get(block) : undefined;
  if (known) return known;
  const digest = sha256Hex(canonicalJson(block === undefined ? null : block));
  if (block !== null && typeof block === 'object' && deeplyFrozen(block)) frozenBlockDigests.set(block, digest);
  return digest;
}

/**
 * The fingerprint of a note: the SHA-256 of the canonical text of its
 * settings (none: {}) and the list of its top-level blocks' SHA-256 digests
 * (no blocks: []), each of a block's canonical text.
 */
export function fingerprint(blocks: unknown, settings: unknown): string {
  const digests = Array.isArray(blocks) ? blocks.map(blockDigest) : [];
  return sha256Hex(canonicalJson({ blocks: digests, settings: settings && typeof settings === 'object' ? settings : {} }));
}
