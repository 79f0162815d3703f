// One sync refresh, apart from React and the backend: compares every cloud
// note that also exists here with its local copy and pulls, pushes or
// collects a conflict; then asks about each conflict and settles it as the
// user chose. Any failure ends the refresh (the notes after it wait for the
// next one).

import type { BaselineStore } from './baselines';
import { cloudNotesOf, type CloudApi, type CloudCopy, type CloudNote } from './cloudApi';
import { fingerprint } from './fingerprint';
import { agreedBaseline, refreshAction, type ConflictChoice } from './refreshDecision';

export interface LocalFile {
  id: string;
  name: string;
  folderId: string | null;
  path?: string;
}

export interface LocalNote {
  blocks: unknown;
  settings: unknown;
}

export interface Conflict {
  note: CloudNote;
  file: LocalFile;
  local: LocalNote;
  copy: CloudCopy;
}

export interface RefreshDeps {
  api: Pick<CloudApi, 'listSync' | 'downloadNote' | 'syncNote'>;
  baselines: BaselineStore;
  /** The library's notes; an unreadable library counts as none. */
  listFiles(): Promise<LocalFile[]>;
  /** A note's content, or null when it cannot be read. Reading does not count as opening it. */
  readNote(file: LocalFile): Promise<LocalNote | null>;
  /** Writes a cloud copy over the local note with the same id; false when it was left alone (edits not yet saved). */
  pull(note: CloudNote, copy: CloudCopy): Promise<boolean>;
  /** Writes a cloud copy as a new note with the given name in the given folder. */
  keepCopy(note: CloudNote, copy: CloudCopy, folderId: string | null): Promise<void>;
  /** The user's choice for a conflict, or null for Cancel. */
  choose(conflict: Conflict): Promise<ConflictChoice | null>;
  /** Told the cloud's list once every note is compared, before any question. */
  listed?(notes: CloudNote[]): void;
}

export interface RefreshOutcome {
  notes: CloudNote[];
  /** How many conflicts the user settled. */
  resolved: number;
}

export const downloadFailed = (name: string) => `Failed to download ${name}`;

/** How many notes are read and downloaded ahead of the one being decided: each takes a round trip to the backend and one to the cloud. */
const LOOKAHEAD = 8;

type Outcome<T> = { value: T } | { error: unknown };
const settled = <T,>(promise: Promise<T>): Promise<Outcome<T>> => promise.then((value) => ({ value }), (error: unknown) => ({ error }));
const valueOf = <T,>(outcome: Outcome<T>): T => {
  if ('error' in outcome) throw outcome.error;
  return outcome.value;
};

export async function runRefresh(deps: RefreshDeps): Promise<RefreshOutcome> {
  const { api, baselines } = deps;
  const notes = cloudNotesOf(await api.listSync());
  const files = new Map((await deps.listFiles()).map((file) => [file.id, file]));
  const conflicts: Conflict[] = [];
  const seen = new Set<string>();
  const found = notes.flatMap((note) => {
    const file = files.get(note.noteId);
    if (!file || seen.has(note.noteId)) return [];
    seen.add(note.noteId);
    return [{ note, file }];
  });

  // Both sides of the next notes are fetched while one is decided; each is
  // still decided in the list's order, and a failure is met only when its
  // note's turn comes (a download for a note that cannot be read here counts
  // for nothing).
  const fetch = ({ note, file }: (typeof found)[number]) => Promise.all([settled(deps.readNote(file)), settled(api.downloadNote(note.noteId))]);
  const ahead = found.slice(0, LOOKAHEAD).map(fetch);
  for (let i = 0; i < found.length; i++) {
    const { note, file } = found[i];
    const [read, download] = await ahead[i];
    if (i + LOOKAHEAD < found.length) ahead.push(fetch(found[i + LOOKAHEAD]));
    const local = valueOf(read);
    if (!local) continue;
    const copy = valueOf(download);
    if (!Array.isArray(copy?.blocks)) throw new Error(downloadFailed(note.name));
    const L = fingerprint(local.blocks, local.settings);
    const C = fingerprint(copy.blocks, copy.settings);
    switch (refreshAction(L, C, baselines.get(note.noteId))) {
      case 'nothing':
        baselines.set(note.noteId, agreedBaseline(L, note.updatedAt));
        break;
      case 'pull':
        if (await deps.pull(note, copy)) baselines.set(note.noteId, agreedBaseline(C, note.updatedAt));
        break;
      case 'push':
        // The cloud still holds what was agreed, so its current version is the base.
        await pushLocal(api, file, local, note.updatedAt, L);
        break;
      case 'conflict':
        conflicts.push({ note, file, local, copy });
        break;
    }
  }

  deps.listed?.(notes);
  let resolved = 0;
  for (const conflict of conflicts) {
    const choice = await deps.choose(conflict);
    if (!choice) continue;
    await settle(deps, conflict, choice);
    resolved += 1;
  }
  return { notes, resolved };
}

function pushLocal(api: RefreshDeps['api'], file: LocalFile, local: LocalNote, base: string, print?: string) {
  return api.syncNote(file.id, file.name, local.blocks, local.settings, undefined, { baseUpdatedAt: base || null, fingerprint: print });
}

async function settle(deps: RefreshDeps, { note, file, local, copy }: Conflict, choice: ConflictChoice) {
  switch (choice) {
    case 'local':
      await pushLocal(deps.api, file, local, note.updatedAt);
      return;
    case 'cloud':
      if (await deps.pull(note, copy)) deps.baselines.set(note.noteId, agreedBaseline(fingerprint(copy.blocks, copy.settings), note.updatedAt));
      return;
    case 'both':
      // The cloud's text lives on as the copy; this device's note becomes the cloud's.
      await deps.keepCopy({ ...note, name: file.name }, copy, file.folderId);
      await pushLocal(deps.api, file, local, note.updatedAt);
      return;
  }
}
