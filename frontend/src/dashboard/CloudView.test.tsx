// The Cloud view over a sync state the test sets: what it says while empty,
// refreshing or failed, which notes are here already, and the download with
// its toasts.

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeLibrary, note } from '../library/fakeLibrary';
import { LibraryProvider } from '../library/LibraryProvider';
import { ToastProvider } from '../services/ToastProvider';
import type { RestoreResult } from '../bridge/types';
import type { CloudNote } from '../sync/cloudApi';
import type { SyncState } from '../sync/SyncProvider';
import { byText, cleanup, click, render, settle, waitUntil } from '../testing/render';
import { CloudView } from './CloudView';

const state = vi.hoisted(() => ({ sync: null as unknown as SyncState }));
vi.mock('../sync/SyncProvider', () => ({ useSync: () => state.sync }));

const HERE: CloudNote = { noteId: 'a0000000-0000-4000-8000-000000000001', name: 'Algebra', updatedAt: 'v1' };
const AWAY: CloudNote = { noteId: 'a0000000-0000-4000-8000-000000000002', name: 'Topology', updatedAt: 'v2' };

const restored: RestoreResult = { success: true, fileId: AWAY.noteId, path: '', updated: false };

function syncState(change: Partial<SyncState> = {}): SyncState {
  return {
    syncedNoteIds: new Set(),
    syncedNotes: [],
    syncing: false,
    syncError: '',
    isSynced: () => false,
    toggleSync: vi.fn(async () => {}),
    refreshSync: vi.fn(async () => {}),
    pushSavedNote: vi.fn(async () => {}),
    downloadFromCloud: vi.fn(async () => restored),
    createCloudConflictCopy: vi.fn(async () => restored),
    registerOpenNote: () => () => {},
    ...change,
  };
}

async function show(change: Partial<SyncState> = {}) {
  state.sync = syncState(change);
  await render(
    <LibraryProvider>
      <ToastProvider>
        <CloudView />
      </ToastProvider>
    </LibraryProvider>,
  );
  await settle();
}

const $ = (selector: string) => document.querySelector<HTMLElement>(selector);
const refreshButton = () => $('button[aria-label="Refresh cloud"]') as HTMLButtonElement;
const downloadButton = () => byText(document, 'Download to this device', 'button')[0] as HTMLButtonElement | undefined;

beforeEach(() => {
  installFakeLibrary([], [note(HERE.noteId, 'Algebra')]);
});

afterEach(cleanup);

describe('CloudView', () => {
  it.each([
    ['empty', {}, { empty: true, status: false, error: null, refreshDisabled: false }],
    ['refreshing', { syncing: true }, { empty: true, status: true, error: null, refreshDisabled: true }],
    ['failed', { syncError: 'Request failed (503)' }, { empty: true, status: false, error: 'Request failed (503)', refreshDisabled: false }],
    ['refreshing with notes', { syncing: true, syncedNotes: [HERE] }, { empty: false, status: true, error: null, refreshDisabled: true }],
  ] as const)('%s', async (_, change, shown) => {
    await show(change as Partial<SyncState>);
    expect($('.cloud-empty')?.textContent ?? null).toBe(shown.empty ? 'No synced notes yet. Sync a note to see it here.' : null);
    expect($('.cloud-status')?.textContent ?? null).toBe(shown.status ? 'Refreshing cloud...' : null);
    expect($('.cloud-sync-error[role="alert"]')?.textContent ?? null).toBe(shown.error);
    expect(refreshButton().disabled).toBe(shown.refreshDisabled);
  });

  it('lists the cloud notes in order, each here already or offered for download; the button refreshes', async () => {
    await show({ syncedNotes: [AWAY, HERE] });
    const rows = [...document.querySelectorAll('.cloud-row')].map((row) => [
      row.getAttribute('data-id'),
      row.querySelector('.cloud-name')?.textContent,
      row.querySelector('.cloud-here')?.textContent ?? row.querySelector('button')?.textContent,
    ]);
    expect(rows).toEqual([
      [AWAY.noteId, 'Topology', 'Download to this device'],
      [HERE.noteId, 'Algebra', 'On this device'],
    ]);
    await click(refreshButton());
    expect(state.sync.refreshSync).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['succeeds', null, 'toast-success', 'Downloaded "Topology"'],
    ['fails', new Error('Failed to download note'), 'toast-error', 'Failed to download note'],
  ])('a download that %s is disabled while it runs and ends in a toast', async (_, failure, kind, text) => {
    let finish!: () => void;
    const downloadFromCloud = vi.fn(
      () =>
        new Promise<RestoreResult>((resolve, reject) => {
          finish = () => (failure ? reject(failure) : resolve(restored));
        }),
    );
    await show({ syncedNotes: [AWAY], downloadFromCloud });
    await click(downloadButton()!);
    expect(downloadFromCloud).toHaveBeenCalledWith(AWAY);
    expect(downloadButton()!.disabled).toBe(true);
    finish();
    await waitUntil(() => $(`.toast.${kind}`) !== null, 'the toast shows');
    expect($(`.toast.${kind}`)!.textContent).toContain(text);
    expect(downloadButton()!.disabled).toBe(false);
  });
});
