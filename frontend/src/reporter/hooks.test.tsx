import { afterEach, describe, expect, it, vi } from 'vitest';
import { setWarningReporter, useWarning, WarningProvider } from '../editor/context/WarningChannel';
import { actSync, renderHook } from '../editor/testing/renderHook';
import { ErrorReporter, type ReportRecord } from './errorReporter';
import { installErrorHooks } from './hooks';

type Listener = (event: unknown) => void;

function fakeWindow() {
  const listeners: Record<string, Listener[]> = {};
  const written: unknown[][] = [];
  const win = {
    console: { error: (...args: unknown[]) => written.push(args) },
    addEventListener: (name: string, listener: Listener) => (listeners[name] ??= []).push(listener),
  };
  const records: ReportRecord[] = [];
  const reporter = new ErrorReporter({
    send: (record) => {
      records.push(record);
      return Promise.resolve({ success: true });
    },
    now: () => Date.now(),
    schedule: () => {},
    writeConsole: () => {},
  });
  installErrorHooks(win as unknown as Window & typeof globalThis, reporter);
  return {
    win,
    reporter,
    records,
    written,
    fire: (name: string, event: unknown) => listeners[name]?.forEach((l) => l(event)),
  };
}

describe('error hooks', () => {
  afterEach(() => setWarningReporter(null, (message) => console.error(message)));

  it('writes console errors as before and reports them unless ignored or suppressed', () => {
    const { win, records, written, reporter } = fakeWindow();
    const failure = new Error('Save failed at /home/ann/x');
    win.console.error('Saving:', failure);
    win.console.error('ResizeObserver loop completed with undelivered notifications.');
    win.console.error('');
    reporter.withoutConsoleReporting(() => win.console.error('written for the warning bar'));
    expect(written).toHaveLength(4);
    expect(records.map((r) => [r.kind, r.feature, r.message])).toEqual([['console.error', 'console', 'Save failed at <path>']]);
    win.console.error('only text', 3);
    expect(records.at(-1)?.message).toBe('only text 3');
  });

  it('reports uncaught errors and unhandled rejections with their kinds', () => {
    const { records, fire } = fakeWindow();
    fire('error', { error: new Error('uncaught'), message: 'Uncaught Error: uncaught' });
    fire('error', { error: null, message: 'Script error.' });
    fire('unhandledrejection', { reason: new Error('rejected') });
    fire('unhandledrejection', { reason: 'plain reason' });
    fire('unhandledrejection', { reason: undefined });
    expect(records.map((r) => [r.kind, r.feature, r.message, r.ctx])).toEqual([
      ['window.error', 'app', 'uncaught', '{"method":"window.onerror"}'],
      ['window.error', 'app', 'Script error.', '{"method":"window.onerror"}'],
      ['unhandledrejection', 'app', 'rejected', '{}'],
      ['unhandledrejection', 'app', 'plain reason', '{}'],
      ['unhandledrejection', 'app', 'Unhandled rejection', '{}'],
    ]);
  });

  it('reports a warning-bar error once, as kind "warning" of feature "ui", and writes it to the console unreported', () => {
    vi.useFakeTimers();
    const { records, written } = fakeWindow();
    const { result, unmount } = renderHook(useWarning, undefined, (children) => <WarningProvider>{children}</WarningProvider>);
    actSync(() => result.current.showWarning('Export failed'));
    actSync(() => result.current.showWarning('Not reported', 'error', { report: false }));
    expect(written).toEqual([['Export failed'], ['Not reported']]);
    expect(records.map((r) => [r.kind, r.feature, r.message])).toEqual([['warning', 'ui', 'Export failed']]);
    unmount();
    vi.useRealTimers();
  });
});
