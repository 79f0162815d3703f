// A note card's sync item: offered only to a signed-in user for a note whose
// file is present, named after the note's state, disabled while it runs, and
// a failure shown as an error toast.

import { afterEach, describe, expect, it, vi } from 'vitest';
import type { AccountUser } from '../account/authRules';
import type { LibraryFile } from '../bridge/types';
import { note } from '../library/fakeLibrary';
import { ToastProvider } from '../services/ToastProvider';
import type { SyncState } from '../sync/SyncProvider';
import { cleanup, click, render, settle, waitUntil } from '../testing/render';
import { CardSyncProvider, useCardSync } from './useCardSync';

const state = vi.hoisted(() => ({
  user: null as AccountUser | null,
  synced: new Set<string>(),
  toggleSync: null as unknown as SyncState['toggleSync'],
}));
vi.mock('../account/AuthProvider', () => ({ useAuth: () => ({ user: state.user }) }));
vi.mock('../sync/SyncProvider', () => ({
  useSync: () => ({ isSynced: (id: string) => state.synced.has(id), toggleSync: state.toggleSync }),
}));

const ADA: AccountUser = { id: 'u-1', email: 'ada@example.test', name: 'Ada', avatarUrl: null, emailVerified: true };
const FILE = note('n-1', 'Groups');

function Item({ file }: { file: LibraryFile }) {
  const { synced, item } = useCardSync(file);
  return (
    <p className="probe" data-synced={String(synced)}>
      {item ? (
        <button type="button" disabled={item.disabled} onClick={item.onSelect}>
          {item.label}
        </button>
      ) : (
        'no item'
      )}
    </p>
  );
}

async function show(file: LibraryFile, { user = ADA as AccountUser | null, synced = false, toggleSync = vi.fn(async () => {}) } = {}) {
  state.user = user;
  state.synced = new Set(synced ? [file.id] : []);
  state.toggleSync = toggleSync;
  await render(
    <ToastProvider>
      <CardSyncProvider>
        <Item file={file} />
      </CardSyncProvider>
    </ToastProvider>,
  );
  await settle();
}

const probe = () => document.querySelector<HTMLElement>('.probe')!;
const button = () => probe().querySelector('button');

afterEach(cleanup);

describe('a card sync item', () => {
  it.each([
    ['signed out', FILE, { user: null }, 'no item'],
    ['signed out, synced before', FILE, { user: null, synced: true }, 'no item'],
    ['signed in, file missing', note('n-2', 'Lost', null, { missing: true }), {}, 'no item'],
    ['signed in, not synced', FILE, {}, 'Sync to cloud'],
    ['signed in, synced', FILE, { synced: true }, 'Unsync from cloud'],
  ] as const)('%s: %s', async (_, file, options, shown) => {
    await show(file, options);
    expect(probe().textContent).toBe(shown);
  });

  it('runs toggleSync with the card id and name and is disabled until it ends', async () => {
    let finish!: () => void;
    const toggleSync = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
    await show(FILE, { toggleSync });
    await click(button());
    expect(toggleSync).toHaveBeenCalledWith('n-1', 'Groups');
    expect(button()!.disabled).toBe(true);
    finish();
    await waitUntil(() => button()!.disabled === false, 'the item is enabled again');
    expect(document.querySelector('.toast')).toBeNull();
  });

  it('shows a failed toggle as an error toast', async () => {
    await show(FILE, { toggleSync: vi.fn(async () => Promise.reject(new Error('Request failed (503)'))) });
    await click(button());
    await waitUntil(() => document.querySelector('.toast.toast-error') !== null, 'the error toast shows');
    expect(document.querySelector('.toast.toast-error')!.textContent).toContain('Request failed (503)');
    expect(button()!.disabled).toBe(false);
  });
});
