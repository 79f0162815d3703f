import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { actSync, renderHook } from '../testing/renderHook';
import { setWarningReporter, useWarning, WarningProvider, type WarningOptions, type WarningType } from './WarningChannel';

const wrap = (children: React.ReactNode) => <WarningProvider>{children}</WarningProvider>;

describe('warning channel', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(1_700_000_000_000);
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
    setWarningReporter(null);
  });

  it('shows one warning at a time and clears it 5000 ms after the latest', () => {
    const { result } = renderHook(useWarning, undefined, wrap);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'log').mockImplementation(() => {});
    actSync(() => result.current.showWarning('first'));
    expect(result.current.warning).toEqual({ message: 'first', type: 'error', id: 1_700_000_000_000 });
    actSync(() => vi.advanceTimersByTime(4000));
    actSync(() => result.current.showWarning('second', 'info'));
    expect(result.current.warning).toMatchObject({ message: 'second', type: 'info', id: 1_700_000_004_000 });
    actSync(() => vi.advanceTimersByTime(4999));
    expect(result.current.warning?.message).toBe('second');
    actSync(() => vi.advanceTimersByTime(1));
    expect(result.current.warning).toBeNull();
  });

  it('clearWarning removes the warning and stops its timer', () => {
    const { result } = renderHook(useWarning, undefined, wrap);
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    actSync(() => result.current.showWarning('careful', 'warn'));
    actSync(() => result.current.clearWarning());
    expect(result.current.warning).toBeNull();
    expect(vi.getTimerCount()).toBe(0);
  });

  it.each<[string, WarningType | undefined, WarningOptions | undefined, 'error' | 'warn' | 'log', unknown[] | null]>([
    ['an error is logged and reported as a ui warning', undefined, undefined, 'error', ['boom', { kind: 'warning', feature: 'ui' }]],
    ['an error takes kind and feature from the options', 'error', { kind: 'save', feature: 'editor' }, 'error', ['boom', { kind: 'save', feature: 'editor' }]],
    ['an error with report false is only logged', 'error', { report: false }, 'error', null],
    ['a warn is logged as a warning and not reported', 'warn', undefined, 'warn', null],
    ['an info is logged plainly and not reported', 'info', undefined, 'log', null],
  ])('%s', (_name, type, options, logLevel, reported) => {
    const reporter = vi.fn();
    setWarningReporter(reporter);
    const logs = {
      error: vi.spyOn(console, 'error').mockImplementation(() => {}),
      warn: vi.spyOn(console, 'warn').mockImplementation(() => {}),
      log: vi.spyOn(console, 'log').mockImplementation(() => {}),
    };
    const { result } = renderHook(useWarning, undefined, wrap);
    actSync(() => result.current.showWarning('boom', type, options));
    for (const level of ['error', 'warn', 'log'] as const) {
      expect(logs[level]).toHaveBeenCalledTimes(level === logLevel ? 1 : 0);
    }
    if (reported) expect(reporter).toHaveBeenCalledWith(...reported);
    else expect(reporter).not.toHaveBeenCalled();
  });

  it('stops its timer when the page closes', () => {
    const { result, unmount } = renderHook(useWarning, undefined, wrap);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    actSync(() => result.current.showWarning('late'));
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });

  it('fails outside its provider with a message naming both', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(useWarning, undefined)).toThrow('useWarning must be used within a WarningProvider');
  });
});
