// Writing a cloud copy into the library: over the note with the same id
// (a pull, or "Download to this device"), or as a new note beside it (the
// cloud side of a conflict kept as a copy). The copy's settings are reduced
// to the document settings' shape before they reach the backend.

import { RestoreFromCloud } from '../bridge/operations';
import type { BlockData, DocumentSettings, RestoreResult } from '../bridge/types';
import type { BaselineStore } from './baselines';
import type { CloudApi, CloudCopy, CloudNote } from './cloudApi';
import { fingerprint } from './fingerprint';
import { agreedBaseline } from './refreshDecision';

export interface RestoreDeps {
  api: Pick<CloudApi, 'downloadNote'>;
  /** Reloads the library lists. */
  reload(): Promise<void>;
  /** Where a download records that this device and the cloud agree on the note. */
  baselines?: BaselineStore;
}

export const CONFLICT_SUFFIX = ' (conflict)';

function documentSettings(value: unknown): DocumentSettings {
  const given = value && typeof value === 'object' ? (value as Record<string, unknown>) : {};
  const colors = given.customColors;
  return {
    defaultFont: typeof given.defaultFont === 'string' ? given.defaultFont : '',
    skin: typeof given.skin === 'string' ? given.skin : '',
    customColors:
      colors && typeof colors === 'object' && !Array.isArray(colors)
        ? Object.fromEntries(Object.entries(colors).filter((entry): entry is [string, string] => typeof entry[1] === 'string'))
        : null,
  };
}

async function restore(
  deps: RestoreDeps,
  note: CloudNote,
  copy: CloudCopy | undefined,
  target: { name: string; folderId: string | null; fileId: string },
  messages: { download: string; restore: string },
): Promise<RestoreResult> {
  const body = copy ?? (await deps.api.downloadNote(note.noteId).catch(() => null));
  if (!body || !Array.isArray(body.blocks)) throw new Error(messages.download);
  const blocks = (body.blocks as unknown[]).filter((block): block is BlockData => !!block && typeof block === 'object' && !Array.isArray(block));
  const answer = await RestoreFromCloud(target.name, target.folderId, target.fileId, blocks, documentSettings(body.settings));
  if (!answer.success) throw new Error(answer.error || messages.restore);
  // The note now holds the cloud's version: without this agreement the next
  // edit here would look like a change on both sides and ask the user.
  if (target.fileId === note.noteId) deps.baselines?.set(note.noteId, agreedBaseline(fingerprint(body.blocks, body.settings), note.updatedAt));
  await deps.reload();
  return answer;
}

/** Writes the cloud copy over the note with its id (a new note at the top level when there is none). */
export function downloadFromCloud(deps: RestoreDeps, note: CloudNote, copy?: CloudCopy) {
  return restore(deps, note, copy, { name: note.name, folderId: null, fileId: note.noteId }, {
    download: 'Failed to download note',
    restore: 'Restore failed',
  });
}

/** Keeps the cloud copy as a new, unsynced note named after the given one. */
export function createCloudConflictCopy(deps: RestoreDeps, note: CloudNote, copy?: CloudCopy, folderId: string | null = null) {
  return restore(deps, note, copy, { name: note.name + CONFLICT_SUFFIX, folderId, fileId: crypto.randomUUID() }, {
    download: 'Failed to download conflict version',
    restore: 'Conflict copy failed',
  });
}
