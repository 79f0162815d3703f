// The sync state as the interface holds it: when refreshes run, that only one
// runs at a time, that marking a note waits for a refresh already under way,
// which saves are pushed, and how the open editor and the conflict question
// take part. The cloud is the in-memory one; the library is the fake backend.

import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { AccountUser } from '../account/authRules';
import type { BlockData } from '../bridge/types';
import { installFakeLibrary, note, type FakeLibrary } from '../library/fakeLibrary';
import { LibraryProvider } from '../library/LibraryProvider';
import { DialogProvider } from '../services/DialogProvider';
import { memoryCloud, type MemoryCloud } from '../testing/memoryCloud';
import { byText, cleanup, click, render, settle, waitUntil, type Rendered } from '../testing/render';
import { BASELINES_KEY } from './baselines';
import { fingerprint } from './fingerprint';
import { agreedBaseline } from './refreshDecision';
import { SyncProvider, useSync, type OpenNote, type SyncState } from './SyncProvider';

const auth = vi.hoisted(() => ({
  current: {
    user: null as AccountUser | null,
    apiUrl: 'http://cloud.test',
    getAccessToken: async () => 'token-1',
  },
}));
vi.mock('../account/AuthProvider', () => ({ useAuth: () => auth.current }));

const ADA: AccountUser = { id: 'u-1', email: 'ada@example.test', name: 'Ada', avatarUrl: null, emailVerified: true };
const ONE = '11111111-1111-4111-8111-111111111111';
const TWO = '22222222-2222-4222-8222-222222222222';
const SETTINGS = { defaultFont: 'serif', skin: 'formal', customColors: null };
const paragraph = (text: string): BlockData[] => [{ id: 1, type: 'paragraph', title: '', content: `<p>${text}</p>`, children: null } as BlockData];

let cloud: MemoryCloud;
let library: FakeLibrary;
/** Each note's file content by id. */
let contents: Map<string, BlockData[]>;
let sync: SyncState;
let reloads: number;
let rendered: Rendered;

function Probe() {
  sync = useSync();
  return null;
}

const tree = () => (
  <LibraryProvider>
    <DialogProvider>
      <SyncProvider reloadInterface={() => void (reloads += 1)}>
        <Probe />
      </SyncProvider>
    </DialogProvider>
  </LibraryProvider>
);

/** The library holds these notes; each file holds the given text. */
function installLibrary(notes: Record<string, string>) {
  contents = new Map(Object.entries(notes).map(([id, text]) => [id, paragraph(text)]));
  library = installFakeLibrary([], Object.keys(notes).map((id, i) => note(id, `Note ${i + 1}`)));
  Object.assign(library.bridge.handlers, {
    OpenFile: (path: string) => {
      const entry = library.files.find((file) => file.path === path);
      return entry ? { success: true, blocks: contents.get(entry.id), settings: SETTINGS, savedAt: '' } : { success: false, error: 'No such file' };
    },
    RestoreFromCloud: (name: string, folderId: string | null, fileId: string, blocks: BlockData[]) => {
      contents.set(fileId, blocks);
      const entry = library.files.find((file) => file.id === fileId);
      if (entry) entry.name = name;
      else library.files.push(note(fileId, name, folderId));
      return { success: true, fileId, path: `/data/files/${fileId}.mathloom`, ...(entry ? { updated: true } : {}) };
    },
  });
}

/** Puts a note into the cloud as another device would. */
function cloudHolds(id: string, text: string) {
  const updatedAt = `other-${cloud.notes.size}-${text}`;
  cloud.notes.set(id, { name: 'Note', blocks: paragraph(text), settings: SETTINGS, savedAt: '', updatedAt });
  return updatedAt;
}

/** Holds every answer to requests on this line ("GET /sync"), computed when asked, until released. */
function holdAnswers(line: string) {
  const waiting: (() => void)[] = [];
  const send = cloud.fetch;
  vi.stubGlobal('fetch', async (input: RequestInfo | URL, init: RequestInit = {}) => {
    const answer = send(input, init);
    if (`${init.method ?? 'GET'} ${new URL(String(input)).pathname}` !== line) return answer;
    await new Promise<void>((resolve) => waiting.push(resolve));
    return answer;
  });
  return {
    get waiting() {
      return waiting.length;
    },
    release: () => act(async () => void waiting.splice(0).forEach((resolve) => resolve())),
  };
}

const requestsOf = (line: string) => cloud.requests.filter((request) => request.line === line);
const stored = () => JSON.parse(localStorage.getItem(BASELINES_KEY) ?? '{}') as Record<string, unknown>;
const idle = () => waitUntil(() => !sync.syncing, 'no refresh runs');

async function mount(user: AccountUser | null = ADA) {
  auth.current = { ...auth.current, user };
  rendered = await render(tree());
  await settle();
  await idle();
}

/** Replaces the signed-in user record, as every session change does. */
async function sessionChanges(user: AccountUser | null) {
  auth.current = { ...auth.current, user };
  await rendered.rerender(tree());
  await settle();
  await idle();
}

beforeEach(() => {
  localStorage.clear();
  cloud = memoryCloud();
  vi.stubGlobal('fetch', cloud.fetch);
  reloads = 0;
});

afterEach(async () => {
  await cleanup();
  vi.unstubAllGlobals();
});

describe('SyncProvider', () => {
  it('refreshes on start and on every session change, not on other renders; signed out, the lists are empty and nothing is asked', async () => {
    installLibrary({ [ONE]: 'one' });
    const version = cloudHolds(ONE, 'one');
    await mount();
    expect(requestsOf('GET /sync')).toHaveLength(1);
    expect(sync.syncedNotes).toEqual([{ noteId: ONE, name: 'Note', updatedAt: version }]);
    expect(sync.isSynced(ONE)).toBe(true);
    // Equal on both sides: the agreement is recorded.
    expect(stored()[ONE]).toEqual(agreedBaseline(fingerprint(paragraph('one'), SETTINGS), version));

    await rendered.rerender(tree());
    await settle();
    expect(requestsOf('GET /sync')).toHaveLength(1);

    await sessionChanges({ ...ADA });
    expect(requestsOf('GET /sync')).toHaveLength(2);

    const before = cloud.requests.length;
    await sessionChanges(null);
    expect(sync.syncedNotes).toEqual([]);
    expect(sync.isSynced(ONE)).toBe(false);
    expect(cloud.requests.length).toBe(before);
  });

  it('runs one refresh at a time: one asked for meanwhile returns at once and sends nothing', async () => {
    installLibrary({ [ONE]: 'one' });
    cloudHolds(ONE, 'one');
    await mount();
    const list = holdAnswers('GET /sync');
    let first = false;
    await act(async () => void sync.refreshSync().then(() => void (first = true)));
    await waitUntil(() => list.waiting === 1, 'the list is asked for');
    expect(sync.syncing).toBe(true);
    await act(() => sync.refreshSync());
    expect(first).toBe(false);
    await list.release();
    await idle();
    expect(first).toBe(true);
    expect(requestsOf('GET /sync')).toHaveLength(2);
  });

  it('marking a note during a refresh waits for it and refreshes after, so the note shows as synced; unmarking drops its baseline', async () => {
    installLibrary({ [ONE]: 'one', [TWO]: 'two' });
    await mount();
    expect(sync.syncedNotes).toEqual([]);

    // The running refresh lists the cloud before the mark reaches it.
    const list = holdAnswers('GET /sync');
    await act(async () => void sync.refreshSync());
    await waitUntil(() => list.waiting === 1, 'the list is asked for');
    let marked = false;
    const marking = sync.toggleSync(ONE, 'Note 1').then(() => void (marked = true));
    await waitUntil(() => requestsOf(`PUT /sync/${ONE}`).length === 1, 'the note is pushed');
    await settle();
    expect(marked).toBe(false);
    await list.release();
    await waitUntil(() => list.waiting === 1, 'the refresh after the mark asks for the list');
    await list.release();
    await act(() => marking);
    expect(marked).toBe(true);
    expect(sync.isSynced(ONE)).toBe(true);
    expect(cloud.notes.get(ONE)?.blocks).toEqual(paragraph('one'));
    expect(stored()[ONE]).toBeDefined();

    vi.stubGlobal('fetch', cloud.fetch);
    await act(() => sync.toggleSync(ONE, 'Note 1'));
    expect(requestsOf(`DELETE /sync/${ONE}`)).toHaveLength(1);
    expect(sync.isSynced(ONE)).toBe(false);
    expect(stored()[ONE]).toBeUndefined();
  });

  it('pushes a saved note only while it is synced and a user is signed in', async () => {
    installLibrary({ [ONE]: 'one', [TWO]: 'two' });
    cloudHolds(ONE, 'one');
    await mount();
    const save = (id: string, text: string) => act(() => sync.pushSavedNote({ id, name: 'Note', blocks: paragraph(text), settings: SETTINGS }));

    await save(TWO, 'two edited');
    expect(requestsOf(`PUT /sync/${TWO}`)).toEqual([]);
    await save(ONE, 'one edited');
    expect(requestsOf(`PUT /sync/${ONE}`)).toHaveLength(1);
    expect(cloud.notes.get(ONE)?.blocks).toEqual(paragraph('one edited'));

    await sessionChanges(null);
    await save(ONE, 'one edited again');
    expect(requestsOf(`PUT /sync/${ONE}`)).toHaveLength(1);
  });

  it.each([
    ['takes the pull when everything it shows is saved', true],
    ['keeps its note when it has unsaved edits, and the next refresh pulls again', false],
  ])('the open editor is saved before the refresh and %s', async (_, clean) => {
    installLibrary({ [ONE]: 'one' });
    cloudHolds(ONE, 'one');
    await mount();
    const oldBaseline = stored()[ONE];
    const newer = cloudHolds(ONE, 'one from elsewhere');

    const before = cloud.requests.length;
    const requestsAtFlush: number[] = [];
    const editor: OpenNote = {
      fileId: ONE,
      flush: async () => void requestsAtFlush.push(cloud.requests.length),
      replace: vi.fn(async (write) => {
        if (!clean) return false;
        await write();
        return true;
      }),
    };
    const unregister = sync.registerOpenNote(editor);
    await act(() => sync.refreshSync());
    expect(requestsAtFlush).toEqual([before]);
    expect(editor.replace).toHaveBeenCalledTimes(1);
    if (clean) {
      expect(contents.get(ONE)).toEqual(paragraph('one from elsewhere'));
      expect(stored()[ONE]).toEqual(agreedBaseline(fingerprint(paragraph('one from elsewhere'), SETTINGS), newer));
    } else {
      expect(contents.get(ONE)).toEqual(paragraph('one'));
      expect(stored()[ONE]).toEqual(oldBaseline);
      // Once the editor is gone, the pull goes to the file.
      unregister();
      await act(() => sync.refreshSync());
      expect(contents.get(ONE)).toEqual(paragraph('one from elsewhere'));
    }
    expect(reloads).toBe(0);
  });

  it.each([
    ['Local', 1, 'one here'],
    ['Cancel', 0, 'one elsewhere'],
  ] as const)('a conflict answered %s reloads the interface %i times, after the editor saved; the cloud then holds "%s"', async (answer, expectedReloads, cloudText) => {
    installLibrary({ [ONE]: 'one here' });
    // No agreement and two different texts: the user is asked.
    cloudHolds(ONE, 'one elsewhere');
    /** The reload count at each save the editor was asked for. */
    const flushes: number[] = [];
    auth.current = { ...auth.current, user: ADA };
    rendered = await render(tree());
    const unregister = sync.registerOpenNote({
      fileId: TWO,
      flush: async () => void flushes.push(reloads),
      replace: async () => false,
    });
    await waitUntil(() => byText(document, answer, 'button').length === 1, 'the conflict is asked');
    expect(document.querySelector('[role="dialog"] h2')?.textContent).toBe('Resolve conflict: Note 1');
    await click(byText(document, answer, 'button')[0]);
    await idle();
    expect(reloads).toBe(expectedReloads);
    expect(JSON.stringify(cloud.notes.get(ONE)?.blocks)).toContain(cloudText);
    // The editor registered after the refresh began: its one save is the one before the reload.
    expect(flushes).toEqual(expectedReloads > 0 ? [0] : []);
    unregister();
  });

  it('shows why a refresh failed and keeps the lists of the last one until a refresh succeeds', async () => {
    installLibrary({ [ONE]: 'one' });
    const version = cloudHolds(ONE, 'one');
    await mount();
    cloud.failNext(503);
    await act(() => sync.refreshSync());
    expect(sync.syncError).toBe('Request failed (503)');
    expect(sync.syncedNotes).toEqual([{ noteId: ONE, name: 'Note', updatedAt: version }]);
    await act(() => sync.refreshSync());
    expect(sync.syncError).toBe('');
  });
});
