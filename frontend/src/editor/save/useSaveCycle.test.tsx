import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { DocumentSettings } from '../../bridge';
import { installFakeBridge, type FakeBridge } from '../../bridge/testing';
import { para } from '../model/fixtures.test-util';
import { renderHook } from '../testing/renderHook';
import { useSaveCycle, type SaveCycleInput } from './useSaveCycle';

const settings: DocumentSettings = { defaultFont: 'latex', skin: 'classic', customColors: null };
const loaded: SaveCycleInput = {
  path: '/notes/a.mathloom',
  fileId: 'f1',
  fileName: 'A',
  blocks: [para(1, 'hello')],
  settings,
};
const notLoaded: SaveCycleInput = { ...loaded, path: null, blocks: [] };

const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const settle = () => act(() => vi.advanceTimersByTimeAsync(0));

let bridge: FakeBridge;

beforeEach(() => {
  vi.useFakeTimers();
  bridge = installFakeBridge({
    SaveFile: () => ({ success: true, fileId: 'f1' }),
    SetUpdateGuard: () => ({ success: true }),
    ConfirmUpdateReady: () => ({ success: true, accepted: true }),
  });
});
afterEach(() => {
  vi.useRealTimers();
});

describe('autosave', () => {
  it('saves once, 1.5 s after the note is loaded', async () => {
    const page = renderHook(useSaveCycle, notLoaded);
    await advance(5000);
    expect(bridge.callsOf('SaveFile')).toHaveLength(0);
    expect(page.result.current.saveStatus).toBe('idle');

    page.rerender(loaded);
    expect(page.result.current).toMatchObject({ saveStatus: 'saving', statusMessage: 'Saving...' });
    await advance(1499);
    expect(bridge.callsOf('SaveFile')).toHaveLength(0);
    await advance(1);
    expect(bridge.callsOf('SaveFile')).toEqual([[loaded.path, loaded.blocks, settings]]);
    expect(page.result.current).toMatchObject({ saveStatus: 'saved', statusMessage: 'Saved' });
    await advance(10_000);
    expect(bridge.callsOf('SaveFile')).toHaveLength(1);
  });

  it.each<[string, Partial<SaveCycleInput>]>([
    ['blocks', { blocks: [para(1, 'hello!')] }],
    ['settings', { settings: { ...settings, skin: 'dark' } }],
    ['file id', { fileId: 'f2' }],
    ['file name', { fileName: 'B' }],
  ])('a change of the %s restarts the timer and the save writes the latest state', async (_name, change) => {
    const page = renderHook(useSaveCycle, loaded);
    await advance(1000);
    page.rerender({ ...loaded, ...change });
    await advance(1499);
    expect(bridge.callsOf('SaveFile')).toHaveLength(0);
    await advance(1);
    const expected = { ...loaded, ...change };
    expect(bridge.callsOf('SaveFile')).toEqual([[expected.path, expected.blocks, expected.settings]]);
  });

  it('makes no save after the page closed', async () => {
    const page = renderHook(useSaveCycle, loaded);
    await advance(1000);
    page.unmount();
    await advance(5000);
    expect(bridge.callsOf('SaveFile')).toHaveLength(0);
  });

  it.each<[string, () => unknown, string]>([
    ['with its message', () => ({ success: false, error: 'disk full' }), 'disk full'],
    ['without a message', () => ({ success: false }), 'Save failed'],
    ['when the bridge call fails', () => { throw new Error('bridge gone'); }, 'bridge gone'],
  ])('shows a failed save %s and tries again on the next change', async (_name, answer, message) => {
    bridge.handlers.SaveFile = answer;
    const push = vi.fn(async () => {});
    const page = renderHook(useSaveCycle, { ...loaded, pushToCloud: push });
    await advance(1500);
    expect(page.result.current).toMatchObject({ saveStatus: 'error', statusMessage: message });
    expect(push).not.toHaveBeenCalled();
    bridge.handlers.SaveFile = () => ({ success: true, fileId: 'f1' });
    page.rerender({ ...loaded, blocks: [], pushToCloud: push });
    await advance(1500);
    expect(page.result.current.saveStatus).toBe('saved');
    expect(bridge.callsOf('SaveFile')).toHaveLength(2);
  });

  it('pushes the saved note to the cloud and ignores a failed push', async () => {
    const push = vi.fn(async () => {
      throw new Error('offline');
    });
    const page = renderHook(useSaveCycle, { ...loaded, pushToCloud: push });
    await advance(1500);
    expect(push).toHaveBeenCalledWith({ fileId: 'f1', fileName: 'A', blocks: loaded.blocks, settings });
    expect(page.result.current.saveStatus).toBe('saved');
  });
});

describe('forced save', () => {
  it.each<[string, SaveCycleInput, () => unknown, boolean, number, string]>([
    ['answers true at once without a path', notLoaded, () => ({ success: true }), true, 0, 'idle'],
    ['saves now and answers true', loaded, () => ({ success: true, fileId: 'f1' }), true, 1, 'saved'],
    ['answers false when the file cannot be written', loaded, () => ({ success: false, error: 'denied' }), false, 1, 'error'],
  ])('%s', async (_name, input, answer, expected, saves, status) => {
    bridge.handlers.SaveFile = answer;
    const page = renderHook(useSaveCycle, input);
    let saved: boolean | undefined;
    await act(async () => {
      saved = await page.result.current.handleForceSave();
    });
    expect(saved).toBe(expected);
    expect(bridge.callsOf('SaveFile')).toHaveLength(saves);
    if (input.path) expect(page.result.current.saveStatus).toBe(status);
  });

  it('waits for the cloud push and fails when it fails', async () => {
    let finishPush!: () => void;
    const push = vi.fn(() => new Promise<void>((resolve) => (finishPush = resolve)));
    const page = renderHook(useSaveCycle, { ...loaded, pushToCloud: push });
    let answer: boolean | undefined;
    const pending = act(async () => {
      answer = await page.result.current.handleForceSave();
    });
    await vi.advanceTimersByTimeAsync(0);
    expect(push).toHaveBeenCalledTimes(1);
    expect(answer).toBeUndefined();
    finishPush();
    await pending;
    expect(answer).toBe(true);

    push.mockImplementation(async () => {
      throw new Error('server error');
    });
    await act(() => expect(page.result.current.handleForceSave()).rejects.toThrow('server error'));
  });
});

describe('update guard', () => {
  it('raises the guard while open and lowers it and stops listening when closed', async () => {
    const page = renderHook(useSaveCycle, loaded);
    await settle();
    expect(bridge.callsOf('SetUpdateGuard')).toEqual([[true]]);
    page.unmount();
    await settle();
    expect(bridge.callsOf('SetUpdateGuard')).toEqual([[true], [false]]);
    bridge.emit('update:before-restart', { version: '2.0.0' });
    await settle();
    expect(bridge.callsOf('ConfirmUpdateReady')).toHaveLength(0);
  });

  it.each<[string, SaveCycleInput, () => unknown, (() => Promise<void>) | undefined, boolean]>([
    ['true at once without a path', notLoaded, () => ({ success: true }), undefined, true],
    ['true after a successful save', loaded, () => ({ success: true, fileId: 'f1' }), undefined, true],
    ['false when the save fails', loaded, () => ({ success: false, error: 'denied' }), undefined, false],
    [
      'false when the cloud push fails',
      loaded,
      () => ({ success: true, fileId: 'f1' }),
      async () => {
        throw new Error('500');
      },
      false,
    ],
  ])('answers "update:before-restart" with %s', async (_name, input, answer, push, confirmed) => {
    bridge.handlers.SaveFile = answer;
    renderHook(useSaveCycle, { ...input, pushToCloud: push });
    await act(async () => {
      bridge.emit('update:before-restart', { version: '2.0.0' });
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(bridge.callsOf('ConfirmUpdateReady')).toEqual([[confirmed]]);
    expect(bridge.callsOf('SaveFile')).toHaveLength(input.path ? 1 : 0);
  });
});

describe('text pending in a field', () => {
  it('holds the autosave while the user types, and saves once the typing ended even when it changed nothing', async () => {
    let typing = true;
    renderHook(useSaveCycle, { ...loaded, typing: () => typing });
    await advance(1500 * 3);
    expect(bridge.callsOf('SaveFile')).toHaveLength(0);
    typing = false;
    await advance(1500);
    expect(bridge.callsOf('SaveFile')).toEqual([[loaded.path, loaded.blocks, settings]]);
  });

  it('is written before a forced save and counts as unsaved for the hold; the autosave saves what the store holds', async () => {
    let stored = loaded.blocks;
    let pending: string | null = null;
    const readBlocks = vi.fn(() => {
      if (pending !== null) stored = [para(1, pending)];
      pending = null;
      return stored;
    });
    const page = renderHook(useSaveCycle, { ...loaded, readBlocks });
    await advance(1500);
    expect(readBlocks).not.toHaveBeenCalled();
    expect(bridge.callsOf('SaveFile')).toEqual([[loaded.path, loaded.blocks, settings]]);

    pending = 'typed';
    expect(page.result.current.holdSavesIfClean()).toBeNull();
    pending = 'typed more';
    await act(async () => {
      await page.result.current.handleForceSave();
    });
    expect(bridge.callsOf('SaveFile')[1]).toEqual([loaded.path, [para(1, 'typed more')], settings]);
    const release = page.result.current.holdSavesIfClean();
    expect(release).toBeTypeOf('function');
    release!();
  });
});
