// The sync state of the interface: the cloud's note list from the last
// refresh, marking and unmarking notes, the push after each editor save, and
// the refresh itself (on start, on every session change, when the dashboard
// is shown, after a toggle, after a push met a newer cloud version, and on
// request). The open editor takes part: a refresh saves it first, and a pull
// of its note replaces it only while everything it shows is saved.

import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useAuth } from '../account/AuthProvider';
import { GetLibrary, OpenFile } from '../bridge/operations';
import { useLibrary } from '../library/LibraryProvider';
import { useDialog } from '../services/DialogProvider';
import { RESTORE_SCROLL_KEY } from '../dashboard/restoreScroll';
import { SCROLL_AREA_CLASS } from '../dashboard/scrollRoot';
import { storageBaselines } from './baselines';
import { createCloudApi, type CloudCopy, type CloudNote } from './cloudApi';
import { pushAfterSave, type SavedNote } from './editorPush';
import { CONFLICT_MESSAGE, CONFLICT_OPTIONS, conflictTitle } from './refreshDecision';
import { runRefresh, type LocalFile } from './refreshRun';
import { createCloudConflictCopy, downloadFromCloud } from './restore';
import type { RestoreResult } from '../bridge/types';

export const CLOUD_SYNC_FAILED = 'Cloud sync failed';

/** What the open editor offers the sync. */
export interface OpenNote {
  fileId: string;
  /** Saves pending edits now. */
  flush(): Promise<void>;
  /** Runs the write with the editor's saves held and shows the new content after it; false (nothing written) when there are unsaved edits. */
  replace(write: () => Promise<unknown>): Promise<boolean>;
}

export interface SyncState {
  syncedNoteIds: ReadonlySet<string>;
  syncedNotes: CloudNote[];
  syncing: boolean;
  syncError: string;
  isSynced(id: string): boolean;
  toggleSync(id: string, name: string): Promise<void>;
  refreshSync(): Promise<void>;
  /** The push after an editor save; a note that is not synced is not sent. */
  pushSavedNote(note: SavedNote): Promise<void>;
  downloadFromCloud(note: CloudNote, copy?: CloudCopy): Promise<RestoreResult>;
  createCloudConflictCopy(note: CloudNote, copy?: CloudCopy, folderId?: string | null): Promise<RestoreResult>;
  /** The editor registers its note while it is open; answers the unregistration. */
  registerOpenNote(note: OpenNote): () => void;
}

const SyncContext = createContext<SyncState | null>(null);

export function useSync(): SyncState {
  const state = useContext(SyncContext);
  if (!state) throw new Error('useSync must be used within a SyncProvider');
  return state;
}

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error ?? ''));

function rememberScrollAndReload() {
  try {
    const main = document.querySelector(`.${SCROLL_AREA_CLASS}`);
    sessionStorage.setItem(
      RESTORE_SCROLL_KEY,
      JSON.stringify({ windowX: window.scrollX, windowY: window.scrollY, dashboardTop: main?.scrollTop ?? 0 }),
    );
  } catch {
    // the dashboard then starts at the top
  }
  window.location.reload();
}

export function SyncProvider({ children, reloadInterface = rememberScrollAndReload }: { children: ReactNode; reloadInterface?: () => void }) {
  const { user, apiUrl, getAccessToken } = useAuth();
  const { refreshLibrary } = useLibrary();
  const dialog = useDialog();
  const [syncedNotes, setSyncedNotes] = useState<CloudNote[]>([]);
  const [syncing, setSyncing] = useState(false);
  const [syncError, setSyncError] = useState('');
  const running = useRef(false);
  const signedIn = useRef(user !== null);
  signedIn.current = user !== null;
  const openNote = useRef<OpenNote | null>(null);

  const [baselines] = useState(() => storageBaselines());
  const api = useMemo(() => createCloudApi({ baseUrl: apiUrl, accessToken: getAccessToken, baselines }), [apiUrl, getAccessToken, baselines]);
  // The library's members change with every reload of its lists; the sync must not.
  const library = useRef(refreshLibrary);
  library.current = refreshLibrary;
  const restoreDeps = useMemo(() => ({ api, baselines, reload: () => library.current() }), [api, baselines]);
  const syncedNoteIds = useMemo(() => new Set(syncedNotes.map((note) => note.noteId)), [syncedNotes]);
  const isSynced = useCallback((id: string) => syncedNoteIds.has(id), [syncedNoteIds]);
  const syncedIds = useRef(syncedNoteIds);
  syncedIds.current = syncedNoteIds;

  const flushEditor = () => openNote.current?.flush().catch(() => undefined);
  /** The refresh that runs now, if any. */
  const current = useRef<Promise<void> | null>(null);

  const refreshSync = useCallback(() => {
    if (running.current) return Promise.resolve();
    current.current = refreshOnce();
    return current.current;

    async function refreshOnce() {
      if (!signedIn.current) {
        setSyncedNotes([]);
        return;
      }
      running.current = true;
      setSyncing(true);
      setSyncError('');
      try {
        // The open editor's pending edits are local changes like any other.
        await flushEditor();
        const outcome = await runRefresh({
          api,
          baselines,
          listFiles: async () => {
            const answer = await GetLibrary();
            return answer.success ? (answer.files ?? []).filter((file) => !file.missing) : [];
          },
          // Reading by path: a refresh is not the user opening the note.
          readNote: async (file: LocalFile) => {
            if (!file.path) return null;
            const answer = await OpenFile(file.path);
            return answer.success ? { blocks: answer.blocks ?? [], settings: answer.settings } : null;
          },
          pull: async (note, copy) => {
            const editor = openNote.current;
            if (editor?.fileId !== note.noteId) {
              await downloadFromCloud(restoreDeps, note, copy);
              return true;
            }
            return editor.replace(() => downloadFromCloud(restoreDeps, note, copy));
          },
          keepCopy: (note, copy, folderId) => createCloudConflictCopy(restoreDeps, note, copy, folderId).then(() => undefined),
          listed: (notes) => setSyncedNotes(notes),
          choose: ({ file }) => dialog.choose({ title: conflictTitle(file.name), message: CONFLICT_MESSAGE, options: CONFLICT_OPTIONS }),
        });
        if (outcome.resolved > 0) {
          // A save still waiting in the editor is written before the interface goes.
          await flushEditor();
          reloadInterface();
        }
      } catch (error) {
        setSyncError(messageOf(error) || CLOUD_SYNC_FAILED);
      } finally {
        running.current = false;
        setSyncing(false);
      }
    }
  }, [api, baselines, restoreDeps, dialog, reloadInterface]);

  // On start and whenever the session changes (the user record is replaced each time).
  const latestRefresh = useRef(refreshSync);
  latestRefresh.current = refreshSync;
  useEffect(() => {
    void latestRefresh.current();
  }, [user]);

  const toggleSync = useCallback(
    async (id: string, name: string) => {
      if (syncedIds.current.has(id)) {
        await api.unsyncNote(id);
        // Marking it again later must not send a base from before.
        baselines.remove(id);
      } else {
        const files = await GetLibrary();
        const path = files.success ? files.files?.find((file) => file.id === id)?.path : undefined;
        const answer = path ? await OpenFile(path) : null;
        if (!answer?.success) throw new Error(answer?.error || 'Failed to read note');
        await api.syncNote(id, name, answer.blocks ?? [], answer.settings, new Date().toISOString());
      }
      // A refresh already running may have listed the cloud before this change.
      await current.current;
      await refreshSync();
    },
    [api, baselines, refreshSync],
  );

  const pushSavedNote = useCallback(
    async (note: SavedNote) => {
      if (!signedIn.current || !syncedIds.current.has(note.id)) return;
      await pushAfterSave({ api, baselines, refresh: refreshSync }, note);
    },
    [api, baselines, refreshSync],
  );

  const registerOpenNote = useCallback((note: OpenNote) => {
    openNote.current = note;
    return () => {
      if (openNote.current === note) openNote.current = null;
    };
  }, []);

  const value = useMemo<SyncState>(
    () => ({
      syncedNoteIds,
      syncedNotes,
      syncing,
      syncError,
      isSynced,
      toggleSync,
      refreshSync,
      pushSavedNote,
      downloadFromCloud: (note, copy) => downloadFromCloud(restoreDeps, note, copy),
      createCloudConflictCopy: (note, copy, folderId) => createCloudConflictCopy(restoreDeps, note, copy, folderId),
      registerOpenNote,
    }),
    [syncedNoteIds, syncedNotes, syncing, syncError, isSynced, toggleSync, refreshSync, pushSavedNote, restoreDeps, registerOpenNote],
  );
  return <SyncContext.Provider value={value}>{children}</SyncContext.Provider>;
}
