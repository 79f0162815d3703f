// The process-wide reporter and the hooks that feed it: a console.error
// wrapper, uncaught errors and unhandled rejections. Installed once, before
// the interface is first drawn.

import { ReportError } from '../bridge/operations';
import { setWarningReporter } from '../editor/context/WarningChannel';
import { ErrorReporter, type ReportOptions } from './errorReporter';
import { consoleCallText, isIgnoredConsoleText } from './reportText';

const originalConsoleError = console.error.bind(console);

export const errorReporter = new ErrorReporter({
  send: (record) => ReportError({ ...record }),
  now: () => Date.now(),
  schedule: (task, delayMs) => {
    setTimeout(task, delayMs);
  },
  writeConsole: (...args) => originalConsoleError(...args),
});

/** Reports a value through the application's reporter; never throws. */
export function reportError(value: unknown, options?: ReportOptions): void {
  errorReporter.report(value, options);
}

const hooked = new WeakSet<object>();

export function installErrorHooks(win: Window & typeof globalThis = window, reporter: ErrorReporter = errorReporter): void {
  if (hooked.has(win)) return;
  hooked.add(win);
  const consoleError = win.console.error.bind(win.console);
  win.console.error = (...args: unknown[]) => {
    consoleError(...args);
    try {
      if (reporter.consoleReportingSuppressed) return;
      const text = consoleCallText(args);
      if (!text || isIgnoredConsoleText(text)) return;
      const error = args.find((arg) => arg instanceof Error);
      reporter.report(error ?? text, { kind: 'console.error', feature: 'console' });
    } catch {
      // the console keeps working whatever the reporter does
    }
  };
  win.addEventListener('error', (event: ErrorEvent) => {
    reporter.report(event.error ?? event.message, { kind: 'window.error', feature: 'app', method: 'window.onerror' });
  });
  win.addEventListener('unhandledrejection', (event: PromiseRejectionEvent) => {
    const reason: unknown = event.reason;
    const value = reason instanceof Error ? reason : String(reason ?? '') || 'Unhandled rejection';
    reporter.report(value, { kind: 'unhandledrejection', feature: 'app' });
  });
  setWarningReporter(
    (message, options) => reporter.report(message, options),
    (message) => reporter.withoutConsoleReporting(() => win.console.error(message)),
  );
}
