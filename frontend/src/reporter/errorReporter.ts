// The interface's error reporter: turns failures into scrubbed report
// records and hands them to the backend's ReportError, dropping repeats and
// retrying records whose call failed. Nothing here ever throws to a caller.

import { cutText, scrubReportText } from './scrub';
import { describeValue } from './reportText';

/** Context keys a report may carry, in the order they are written. */
export const ALLOWED_CONTEXT_KEYS = [
  'method',
  'action',
  'route',
  'blockType',
  'skin',
  'font',
  'fileCount',
  'phase',
] as const;

/** The kind of reports of screens and editors that failed to draw. */
export const RENDER_FAILURE_KIND = 'render';

export interface ReportOptions {
  kind?: string;
  feature?: string;
  [contextKey: string]: unknown;
}

export interface ReportRecord {
  kind: string;
  feature: string;
  message: string;
  stack: string;
  ctx: string;
  token: string;
  at: string;
}

export const REPEAT_WINDOW_MS = 60_000;
export const REPEAT_TABLE_LIMIT = 200;
export const RETRY_LIST_LIMIT = 20;
export const RETRY_DELAY_MS = 5_000;

export interface ReporterDeps {
  /** Sends one record; a rejection or an answer with success false counts as a failed call. */
  send(record: ReportRecord): Promise<unknown>;
  now(): number;
  schedule(task: () => void, delayMs: number): void;
  /** The console's own error writer (not the reporting wrapper). */
  writeConsole(...args: unknown[]): void;
}

export function contextText(options: ReportOptions): string {
  const ctx: Record<string, unknown> = {};
  for (const key of ALLOWED_CONTEXT_KEYS) {
    const value = options[key];
    if (typeof value === 'string') ctx[key] = cutText(scrubReportText(value), 200);
    else if (typeof value === 'number' || typeof value === 'boolean') ctx[key] = value;
  }
  return JSON.stringify(ctx);
}

export class ErrorReporter {
  private readonly recent = new Map<string, number>();
  private readonly retries: ReportRecord[] = [];
  private suppressed = 0;
  private token = '';

  constructor(private readonly deps: ReporterDeps) {}

  /** Reports a value (an error, a string or anything else). */
  report(value: unknown, options: ReportOptions = {}): void {
    try {
      const record = this.buildRecord(value, options);
      if (record) this.deliver(record, false);
    } catch {
      // A reporter that fails must not add a failure of its own.
    }
  }

  /** The signed-in user's access token, or null when signed out. */
  setAccessToken(token: string | null): void {
    this.token = token ?? '';
  }

  /** Runs `write` with console reporting switched off, for the app's own error lines. */
  withoutConsoleReporting(write: () => void): void {
    this.suppressed += 1;
    try {
      write();
    } catch {
      // writing to the console is best effort
    } finally {
      this.suppressed -= 1;
    }
  }

  get consoleReportingSuppressed(): boolean {
    return this.suppressed > 0;
  }

  /** Records waiting for another attempt, oldest first (for tests). */
  get pendingRetries(): readonly ReportRecord[] {
    return this.retries;
  }

  private buildRecord(value: unknown, options: ReportOptions): ReportRecord | null {
    const { message, stack } = describeValue(value);
    if (!message) return null;
    const kind = options.kind || 'manual';
    const feature = options.feature || 'app';
    const now = this.deps.now();
    const key = `${kind}|${message.slice(0, 120)}`;
    const last = this.recent.get(key);
    if (last !== undefined && now - last < REPEAT_WINDOW_MS) return null;
    this.recent.set(key, now);
    if (this.recent.size > REPEAT_TABLE_LIMIT) this.recent.clear();
    return {
      kind,
      feature,
      message: cutText(scrubReportText(message), 500),
      stack: cutText(scrubReportText(stack), 2000),
      ctx: contextText(options),
      token: this.token,
      at: new Date(now).toISOString(),
    };
  }

  private deliver(record: ReportRecord, isRetry: boolean): void {
    const failed = (error: unknown) => {
      this.withoutConsoleReporting(() => this.deps.writeConsole('[reporter] send failed:', error));
      this.retries.push(record);
      if (this.retries.length > RETRY_LIST_LIMIT) this.retries.shift();
      if (!isRetry) {
        this.deps.schedule(() => {
          const next = this.retries.shift();
          if (next) this.deliver(next, true);
        }, RETRY_DELAY_MS);
      }
    };
    let sending: Promise<unknown>;
    try {
      sending = this.deps.send(record);
    } catch (error) {
      failed(error);
      return;
    }
    sending.then(
      (answer) => {
        const result = answer as { success?: unknown; error?: unknown } | null;
        if (result && result.success === false) failed(result.error ?? 'failed');
      },
      failed,
    ).catch(() => {});
  }
}
