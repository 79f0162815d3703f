// What a note's content is, for telling whether one side of the sync has
// changed: the digest of a JSON text of its blocks and settings with every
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

/** The fingerprint of a note: the SHA-256 of its blocks (none: []) and settings (none: {}) in canonical form. */
export function fingerprint(blocks: unknown, settings: unknown): string {
  return sha256Hex(canonicalJson({ blocks: Array.isArray(blocks) ? blocks : [], settings: settings && typeof settings === 'object' ? settings : {} }));
}
