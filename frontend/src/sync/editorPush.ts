// The push that follows each save of a synced note in the editor. It sends
// the note with its baseline's cloud version as the base; a note that has
// not changed since the last agreement is not sent again, and a note with no
// baseline, or whose base is outdated (409), is left to a refresh, which
// asks the user when both sides changed.

import type { BaselineStore } from './baselines';
import { isConflict, type CloudApi } from './cloudApi';
import { fingerprint } from './fingerprint';

export interface SavedNote {
  id: string;
  name: string;
  blocks: unknown;
  settings: unknown;
}

export interface EditorPushDeps {
  api: Pick<CloudApi, 'syncNote'>;
  baselines: BaselineStore;
  refresh(): Promise<unknown>;
}

export type EditorPushOutcome = 'unchanged' | 'pushed' | 'refreshed';

export async function pushAfterSave(deps: EditorPushDeps, note: SavedNote): Promise<EditorPushOutcome> {
  const baseline = deps.baselines.get(note.id);
  // Without a base the push would replace whatever the cloud holds.
  if (!baseline) {
    await deps.refresh();
    return 'refreshed';
  }
  const print = fingerprint(note.blocks, note.settings);
  if (baseline.localFingerprint === baseline.cloudFingerprint && print === baseline.localFingerprint) return 'unchanged';
  try {
    await deps.api.syncNote(note.id, note.name, note.blocks, note.settings, undefined, { fingerprint: print });
    return 'pushed';
  } catch (error) {
    if (!isConflict(error)) throw error;
    await deps.refresh();
    return 'refreshed';
  }
}
