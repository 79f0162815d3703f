// What a refresh does with one note found on both sides, from the note's two
// fingerprints and its baseline. The side that changed since the last
// agreement wins; when both did, or when there is no agreement to compare
// with, the user is asked. Clocks decide nothing: a fast clock or a lost
// baseline must not drop either side's edit unasked.

import type { Baseline } from './baselines';

export type RefreshAction = 'nothing' | 'pull' | 'push' | 'conflict';

export function refreshAction(local: string, cloud: string, baseline: Baseline | null): RefreshAction {
  if (local === cloud) return 'nothing';
  if (!baseline) return 'conflict';
  const localChanged = local !== baseline.localFingerprint;
  const cloudChanged = cloud !== baseline.cloudFingerprint;
  if (cloudChanged && !localChanged) return 'pull';
  if (localChanged && !cloudChanged) return 'push';
  // Both changed, or neither while the two sides differ (an agreement on
  // different texts cannot say which one is newer).
  return 'conflict';
}

/** How the user settles a conflict: keep this device's note, the cloud's, or both (the cloud's as a copy). */
export type ConflictChoice = 'local' | 'cloud' | 'both';

export const CONFLICT_OPTIONS: { label: string; value: ConflictChoice }[] = [
  { label: 'Local', value: 'local' },
  { label: 'Cloud', value: 'cloud' },
  { label: 'Both', value: 'both' },
];

export const conflictTitle = (name: string) => `Resolve conflict: ${name}`;
export const CONFLICT_MESSAGE = 'This note was changed on this device and in the cloud. Which version do you want to keep?';

/** The baseline of an agreement on one content (after a push, a pull or finding both equal). */
export function agreedBaseline(fingerprint: string, cloudUpdatedAt: string | null): Baseline {
  return { localFingerprint: fingerprint, cloudFingerprint: fingerprint, cloudUpdatedAt };
}
