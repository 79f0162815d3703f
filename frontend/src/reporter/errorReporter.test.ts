import { describe, expect, it, vi } from 'vitest';
import { contextText, ErrorReporter, type ReportRecord, type ReporterDeps } from './errorReporter';
import { consoleCallText, isIgnoredConsoleText } from './reportText';

function makeReporter(send: ReporterDeps['send'] = () => Promise.resolve({ success: true })) {
  let now = 1_700_000_000_000;
  const scheduled: (() => void)[] = [];
  const deps: ReporterDeps = {
    send: vi.fn(send),
    now: () => now,
    schedule: (task) => scheduled.push(task),
    writeConsole: vi.fn(),
  };
  return {
    reporter: new ErrorReporter(deps),
    deps,
    scheduled,
    advance: (ms: number) => (now += ms),
    sent: () => (deps.send as ReturnType<typeof vi.fn>).mock.calls.map((c) => c[0] as ReportRecord),
  };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('console text', () => {
  it('joins arguments with single spaces', () => {
    const circular: Record<string, unknown> = {};
    circular.self = circular;
    expect(consoleCallText(['a', new Error('boom'), null, undefined, { x: 1 }, circular, 3])).toBe(
      'a boom null undefined {"x":1} [object] 3',
    );
  });

  it.each([
    ['[reporter] send failed: x', true],
    ['ResizeObserver loop limit exceeded', true],
    ['resizeobserver LOOP completed', true],
    ['Download the React DevTools for a better development experience: https://react.dev/link/react-devtools', true],
    ['Save failed', false],
  ])('%s ignored: %s', (text, ignored) => {
    expect(isIgnoredConsoleText(text)).toBe(ignored);
  });
});

describe('error reporter', () => {
  it('builds a scrubbed, cut record with defaults', async () => {
    const { reporter, sent } = makeReporter();
    reporter.setAccessToken('tok');
    const error = new Error(`open /home/ann/a.txt ${'x'.repeat(600)}`);
    error.stack = `at C:\\app\\x.js\n${'s'.repeat(3000)}`;
    reporter.report(error);
    await flush();
    const [record] = sent();
    expect(record.kind).toBe('manual');
    expect(record.feature).toBe('app');
    expect(record.message.startsWith('open <path> xxx')).toBe(true);
    expect(record.message).toHaveLength(501);
    expect(record.message.endsWith('\u2026')).toBe(true);
    expect(record.stack.startsWith('at <path>\nsss')).toBe(true);
    expect(record.stack).toHaveLength(2001);
    expect(record.ctx).toBe('{}');
    expect(record.token).toBe('tok');
    expect(record.at).toBe('2023-11-14T22:13:20.000Z');
  });

  it.each<[string, unknown, string | null]>([
    ['a string', 'plain text', 'plain text'],
    ['a number', 42, '42'],
    ['an error without message', new TypeError(''), 'TypeError'],
    ['an empty string', '', null],
    ['an object that cannot become text', Object.create(null), 'Unknown error'],
  ])('reports %s', async (_name, value, message) => {
    const { reporter, sent } = makeReporter();
    reporter.report(value);
    await flush();
    expect(sent().map((r) => r.message)).toEqual(message === null ? [] : [message]);
  });

  it('keeps only the allowed context keys, in their order', () => {
    expect(
      contextText({
        kind: 'x',
        fileCount: 3,
        secret: 'no',
        route: '/home/ann/x',
        phase: 'render',
        blockType: { nested: true },
        skin: 'a'.repeat(300),
        font: true,
      }),
    ).toBe(`{"route":"<path>","skin":"${'a'.repeat(200)}\u2026","font":true,"fileCount":3,"phase":"render"}`);
  });

  it('drops a repeat within 60 s and sends it again after', async () => {
    const { reporter, sent, advance } = makeReporter();
    reporter.report('same', { kind: 'console.error' });
    advance(59_999);
    reporter.report('same', { kind: 'console.error' });
    reporter.report('same', { kind: 'window.error' });  // another kind is another key
    advance(1);
    reporter.report('same', { kind: 'console.error' });
    await flush();
    expect(sent().map((r) => r.kind)).toEqual(['console.error', 'window.error', 'console.error']);
  });

  it('keys repeats on the first 120 characters and forgets all keys past 200', async () => {
    const { reporter, sent } = makeReporter();
    const head = 'h'.repeat(120);
    reporter.report(`${head}A`);
    reporter.report(`${head}B`);
    expect((await flush(), sent())).toHaveLength(1);
    for (let i = 0; i < 200; i += 1) reporter.report(`other ${i}`);  // the 201st key empties the table
    reporter.report(`${head}A`);
    await flush();
    expect(sent()).toHaveLength(202);
  });

  it('keeps failed records in a list of 20 and retries the oldest once after 5 s', async () => {
    let fail = true;
    const { reporter, sent, scheduled, deps, advance } = makeReporter(() =>
      fail ? Promise.reject(new Error('bridge down')) : Promise.resolve({ success: true }),
    );
    for (let i = 0; i < 22; i += 1) {
      reporter.report(`e${i}`);
      advance(1);
    }
    await flush();
    expect(reporter.pendingRetries.map((r) => r.message)).toEqual(Array.from({ length: 20 }, (_, i) => `e${i + 2}`));
    expect(scheduled).toHaveLength(22);  // one per first attempt
    expect(deps.writeConsole).toHaveBeenCalledWith('[reporter] send failed:', expect.any(Error));

    scheduled[0]();  // a failing retry goes back into the list and schedules nothing
    await flush();
    expect(reporter.pendingRetries).toHaveLength(20);
    expect(reporter.pendingRetries.at(-1)?.message).toBe('e2');
    expect(scheduled).toHaveLength(22);

    fail = false;
    scheduled[1]();
    await flush();
    expect(sent().at(-1)?.message).toBe('e3');
    expect(reporter.pendingRetries).toHaveLength(19);
  });

  it('treats an answer with success false as a failed call', async () => {
    const { reporter } = makeReporter(() => Promise.resolve({ success: false, error: 'The backend bridge is not available' }));
    reporter.report('x');
    await flush();
    expect(reporter.pendingRetries).toHaveLength(1);
  });

  it('never throws, whatever the send or the value does', () => {
    const { reporter } = makeReporter(() => {
      throw new Error('no bridge');
    });
    const hostile = {
      toString() {
        throw new Error('no text');
      },
    };
    expect(() => reporter.report(hostile)).not.toThrow();
    expect(() => reporter.report('x', { route: hostile })).not.toThrow();
    expect(() => reporter.report(new Error('y'))).not.toThrow();
  });
});
