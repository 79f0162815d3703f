import { afterEach, describe, expect, it, vi } from 'vitest';
import { LibraryProvider, RELOAD_AFTER_CHANGE_MS, useLibrary, type LibraryState } from './LibraryProvider';
import { folder, installFakeLibrary, note } from './fakeLibrary';
import { installFakeBridge } from '../bridge/testing';
import { askForLibraryEarly } from '../bridge/libraryAtStart';
import { cleanup, render, settle, waitUntil } from '../testing/render';
import { act } from 'react';

let library: LibraryState;
function Capture() {
  library = useLibrary();
  return null;
}

async function mount() {
  await render(
    <LibraryProvider>
      <Capture />
    </LibraryProvider>,
  );
  await settle();
}

/** Runs a member inside act so the reload it triggers is rendered before we look. */
async function run<T>(call: () => Promise<T>): Promise<T> {
  let result!: T;
  await act(async () => {
    result = await call();
  });
  return result;
}

afterEach(async () => {
  await cleanup();
  vi.useRealTimers();
});

/** Lets `ms` of faked timers pass, then lets what they started (a reload and its answer) finish. */
async function passTime(ms: number) {
  await act(async () => {
    vi.advanceTimersByTime(ms);
  });
  await settle();
}

describe('LibraryProvider', () => {
  it('fails outside its provider with the message naming both', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await expect(render(<Capture />)).rejects.toThrow('useLibrary must be used within a LibraryProvider');
    error.mockRestore();
  });

  it('loads the library once on start and clears loading', async () => {
    const fake = installFakeLibrary([folder('f1', 'Algebra')], [note('n1', 'Groups', 'f1')]);
    await render(
      <LibraryProvider>
        <Capture />
      </LibraryProvider>,
    );
    await settle();
    expect(library.loading).toBe(false);
    expect(library.folders.map((f) => f.id)).toEqual(['f1']);
    expect(library.files.map((f) => f.id)).toEqual(['n1']);
    expect(fake.bridge.callsOf('GetLibrary')).toHaveLength(1);
  });

  it('takes the library the entry script asked for instead of asking again', async () => {
    const fake = installFakeLibrary([], [note('n1', 'Groups')]);
    askForLibraryEarly();
    // A note added after the early ask: the provider shows the answer already asked for, not a newer one.
    fake.bridge.handlers.GetLibrary = () => ({ success: true, folders: [], files: [note('n1', 'Groups'), note('n2', 'Rings')] });
    await mount();
    expect(library.loading).toBe(false);
    expect(library.files.map((f) => f.id)).toEqual(['n1']);
    expect(fake.bridge.callsOf('GetLibrary')).toHaveLength(1);
  });

  it.each([
    ['a rejected call', () => Promise.reject(new Error('bridge down')), false],
    ['a failure answer', () => ({ success: false, error: 'broken' }), false],
    ['a failure answer to the early ask', () => ({ success: false, error: 'broken' }), true],
  ])('on start, %s is logged, leaves empty lists and ends loading', async (_name, answer, early) => {
    installFakeBridge({ GetLibrary: answer });
    if (early) askForLibraryEarly();
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await mount();
    expect(library.loading).toBe(false);
    expect(library.folders).toEqual([]);
    expect(library.files).toEqual([]);
    expect(error.mock.calls[0][0]).toBe('Failed to load library:');
    error.mockRestore();
  });

  it('treats missing lists in the answer as empty', async () => {
    installFakeBridge({ GetLibrary: () => ({ success: true }) });
    await mount();
    expect(library.folders).toEqual([]);
    expect(library.files).toEqual([]);
  });

  it('createFile and createFolder answer the new id and show the new entries', async () => {
    const fake = installFakeLibrary();
    await mount();
    const fileId = await run(() => library.createFile('Groups', null));
    const folderId = await run(() => library.createFolder('Algebra', 'p1'));
    expect(fake.bridge.callsOf('CreateFile')).toEqual([['Groups', null]]);
    expect(fake.bridge.callsOf('CreateFolder')).toEqual([['Algebra', 'p1']]);
    expect(library.files.map((f) => [f.id, f.name])).toEqual([[fileId, 'Groups']]);
    expect(library.folders.map((f) => [f.id, f.name, f.parentId])).toEqual([[folderId, 'Algebra', 'p1']]);
  });

  it('createFile answers null and keeps the lists when the backend fails', async () => {
    const fake = installFakeLibrary([], [note('n1', 'Old')]);
    fake.bridge.handlers.CreateFile = () => ({ success: false, error: 'disk full' });
    await mount();
    expect(await run(() => library.createFile('New', null))).toBeNull();
    expect(fake.bridge.callsOf('GetLibrary')).toHaveLength(1);
    expect(library.files.map((f) => f.name)).toEqual(['Old']);
  });

  it('a call the bridge rejects answers as a failure with its message', async () => {
    const fake = installFakeLibrary([folder('a', 'A')]);
    fake.bridge.handlers.RelocateFolder = () => Promise.reject(new Error('bridge down'));
    await mount();
    expect(await run(() => library.relocateFolder('a', null))).toEqual({ success: false, error: 'bridge down' });
  });

  // Each member: the operation it calls with its arguments, and which lists the reload replaces.
  const members: [string, (l: LibraryState) => Promise<unknown>, string, unknown[], 'both' | 'files'][] = [
    ['openFile', (l) => l.openFile('n1'), 'OpenFileFromLibrary', ['n1'], 'files'],
    ['importFile', (l) => l.importFile('f1'), 'ImportFile', ['f1'], 'both'],
    ['deleteFile', (l) => l.deleteFile('n1'), 'DeleteFile', ['n1'], 'both'],
    ['deleteFolder', (l) => l.deleteFolder('f1'), 'DeleteFolder', ['f1'], 'both'],
    ['renameFile', (l) => l.renameFile('n1', 'Rings'), 'RenameFile', ['n1', 'Rings'], 'files'],
    ['renameFolder', (l) => l.renameFolder('f1', 'Analysis'), 'RenameFolder', ['f1', 'Analysis'], 'both'],
    ['copyFile', (l) => l.copyFile('n1', null), 'CopyFile', ['n1', null], 'both'],
    ['relocateFile', (l) => l.relocateFile('n1', 'f1'), 'RelocateFile', ['n1', 'f1'], 'both'],
    ['relocateFolder', (l) => l.relocateFolder('f1', null), 'RelocateFolder', ['f1', null], 'both'],
    ['refreshLibrary', (l) => l.refreshLibrary(), 'GetLibrary', [], 'both'],
  ];

  it.each(members)('%s calls its operation and reloads on success', async (_name, member, operation, args, reload) => {
    const fake = installFakeLibrary([folder('f1', 'Algebra')], [note('n1', 'Groups')]);
    await mount();
    // Another program changes both lists; the reload shows exactly what it replaces.
    fake.folders.push(folder('f2', 'Outside'));
    fake.files.push(note('n2', 'Outside'));
    const answer = await run(() => member(library));
    // Some members answer before their reload, which follows in the background.
    await waitUntil(() => library.files.some((f) => f.id === 'n2'), 'the reload showed the outside note');
    expect(fake.bridge.callsOf(operation).at(-1)).toEqual(args);
    if (operation !== 'GetLibrary') expect(answer).toMatchObject({ success: true });
    expect(library.files.some((f) => f.id === 'n2')).toBe(true);
    expect(library.folders.some((f) => f.id === 'f2')).toBe(reload === 'both');
  });

  it.each(members.filter(([, , operation]) => operation !== 'GetLibrary'))(
    '%s answers a failure unchanged and does not reload',
    async (_name, member, operation) => {
      vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
      const fake = installFakeLibrary([folder('f1', 'Algebra')], [note('n1', 'Groups')]);
      fake.bridge.handlers[operation] = () => ({ success: false, error: 'nope' });
      await mount();
      const answer = await run(() => member(library));
      await passTime(RELOAD_AFTER_CHANGE_MS);
      if (operation !== 'CreateFile' && operation !== 'CreateFolder') expect(answer).toEqual({ success: false, error: 'nope' });
      expect(fake.bridge.callsOf('GetLibrary')).toHaveLength(1);
    },
  );

  it('an older reload finishing last does not overwrite a newer one', async () => {
    const fake = installFakeLibrary([], [note('n1', 'A')]);
    await mount();
    const answers: ((value: unknown) => void)[] = [];
    fake.bridge.handlers.GetLibrary = () => new Promise((resolve) => answers.push(resolve));
    let first!: Promise<void>, second!: Promise<void>;
    await act(async () => {
      first = library.refreshLibrary();
      second = library.refreshLibrary();
    });
    await act(async () => {
      answers[1]({ success: true, folders: [], files: [note('new', 'Newer')] });
      await second;
      answers[0]({ success: true, folders: [], files: [note('old', 'Older')] });
      await first;
    });
    expect(library.files.map((f) => f.id)).toEqual(['new']);
  });

  // Members whose answer says enough: what the lists show before the reload has answered.
  const atOnce: [string, (l: LibraryState) => Promise<unknown>, (lists: { folders: string[]; files: string[] }) => void][] = [
    ['createFile', (l) => l.createFile('Fields', 'f1'), ({ files }) => expect(files).toContain('Fields in f1')],
    ['createFolder', (l) => l.createFolder('Geometry', null), ({ folders }) => expect(folders).toContain('Geometry in top')],
    ['renameFile', (l) => l.renameFile('n1', 'Rings'), ({ files }) => expect(files).toEqual(['Rings in top', 'Inner in f2'])],
    ['renameFolder', (l) => l.renameFolder('f1', 'Analysis'), ({ folders }) => expect(folders).toEqual(['Analysis in top', 'Sub in f1'])],
    ['relocateFile', (l) => l.relocateFile('n1', 'f2'), ({ files }) => expect(files).toEqual(['Groups in f2', 'Inner in f2'])],
    ['relocateFolder', (l) => l.relocateFolder('f2', null), ({ folders }) => expect(folders).toEqual(['Algebra in top', 'Sub in top'])],
    ['deleteFile', (l) => l.deleteFile('n1'), ({ files }) => expect(files).toEqual(['Inner in f2'])],
    ['deleteFolder', (l) => l.deleteFolder('f1'), ({ folders, files }) => expect([folders, files]).toEqual([[], ['Groups in top']])],
  ];

  it.each(atOnce)('%s shows its change before the reload answers, then takes the reloaded lists', async (_name, member, check) => {
    const fake = installFakeLibrary([folder('f1', 'Algebra'), folder('f2', 'Sub', 'f1')], [note('n1', 'Groups'), note('n2', 'Inner', 'f2')]);
    await mount();
    const reloads: ((value: unknown) => void)[] = [];
    const answerFromFake = fake.bridge.handlers.GetLibrary;
    fake.bridge.handlers.GetLibrary = () => new Promise((resolve) => reloads.push(() => resolve(answerFromFake())));
    await run(() => member(library));
    const shown = () => ({
      folders: library.folders.map((f) => `${f.name} in ${f.parentId ?? 'top'}`),
      files: library.files.map((f) => `${f.name} in ${f.folderId ?? 'top'}`),
    });
    check(shown());
    // The reload comes a moment later, not on the frames that show the change.
    expect(reloads).toHaveLength(0);
    await waitUntil(() => reloads.length === 1, 'the reload started');
    // The backend's own answer wins: here another program also added a note meanwhile.
    fake.files.push(note('n9', 'Outside'));
    await act(async () => reloads[0](undefined));
    await settle();
    const reloaded = shown();
    expect(reloaded.files).toContain('Outside in top');
    check({ ...reloaded, files: reloaded.files.filter((f) => f !== 'Outside in top') });
  });

  it('reloads a moment after the last of several changes in a row, once, both lists when any change needs both', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const fake = installFakeLibrary([folder('f1', 'Algebra')], [note('n1', 'Groups'), note('n2', 'Rings')]);
    await mount();
    await run(() => library.renameFile('n1', 'Groups II'));
    await passTime(RELOAD_AFTER_CHANGE_MS - 1);
    await run(() => library.relocateFile('n2', 'f1'));
    await run(() => library.renameFile('n1', 'Groups III'));
    fake.folders.push(folder('f2', 'Outside'));
    await passTime(RELOAD_AFTER_CHANGE_MS - 1);
    expect(fake.bridge.callsOf('GetLibrary')).toHaveLength(1); // the first load only
    await passTime(1);
    expect(fake.bridge.callsOf('GetLibrary')).toHaveLength(2);
    expect(library.folders.map((f) => f.id)).toEqual(['f1', 'f2']);
    expect(library.files.map((f) => `${f.name} in ${f.folderId ?? 'top'}`)).toEqual(['Groups III in top', 'Rings in f1']);
    await passTime(RELOAD_AFTER_CHANGE_MS);
    expect(fake.bridge.callsOf('GetLibrary')).toHaveLength(2);
  });

  it('a reload started before a change is applied does not undo it', async () => {
    const fake = installFakeLibrary([], [note('n1', 'Old name')]);
    await mount();
    const reloads: ((value: unknown) => void)[] = [];
    fake.bridge.handlers.GetLibrary = () => new Promise((resolve) => reloads.push(resolve));
    let refreshed!: Promise<void>;
    await act(async () => {
      refreshed = library.refreshLibrary();
    });
    await run(() => library.renameFile('n1', 'New name'));
    await act(async () => {
      reloads[0]({ success: true, folders: [], files: [note('n1', 'Old name')] });
      await refreshed;
    });
    expect(library.files.map((f) => f.name)).toEqual(['New name']);
  });
});
