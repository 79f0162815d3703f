import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { headlessCall, launchApp, runAppOnce, WAIT_TIMEOUT_MS, type RunningApp } from './harness';

let app: RunningApp;

beforeEach(async () => {
  app = await launchApp();
});

afterEach(async () => {
  await app?.close();
});

const routeOf = () => app.browser.execute(() => window.location.hash);

describe('the desktop shell', () => {
  it('opens the app page titled "Mathloom" on the dashboard route', async () => {
    await expect(app.browser.getTitle()).resolves.toBe('Mathloom');
    const url = await app.browser.getUrl();
    expect(url.startsWith('mathloom-app://app/')).toBe(true);
    await app.browser.waitUntil(async () => (await routeOf()) === '#/', { timeoutMsg: 'no "#/" route' });
  });

  it('shows the library dashboard, and gives the page the version the backend answers headlessly', async () => {
    const expected = headlessCall(app, 'GetAppVersion') as { version: string };
    const empty = await app.browser.$('.empty-library h2');
    await empty.waitForExist();
    await expect(empty.getText()).resolves.toBe('No notes yet');
    await expect(app.call('GetAppVersion')).resolves.toMatchObject({ success: true, version: expected.version });
  });

  it('answers every bridge call, failures included, as a result object', async () => {
    const answers = await app.callAll([['NoSuchOperation'], ['AddColorToHistory', 42], ['GetAppVersion']]);
    expect(answers[0]).toEqual({ success: false, error: 'unknown operation: NoSuchOperation' });
    expect(answers[1]).toMatchObject({ success: false });
    expect(answers[2]).toMatchObject({ success: true, platform: 'linux' });
  });

  it('refuses bridge messages that do not carry the page token', async () => {
    const answer = await app.browser.executeAsync((done: (a: string) => void) => {
      const handlers = (window as unknown as { webkit: { messageHandlers: Record<string, { postMessage(m: string): Promise<unknown> }> } })
        .webkit.messageHandlers;
      handlers.mathloom
        .postMessage(JSON.stringify({ token: 'guess', name: 'GetAppVersion', args: [] }))
        .then((text) => done(String(text)), (e: unknown) => done(String(e)));
    });
    expect(JSON.parse(answer)).toEqual({ success: false, error: 'bridge call refused: not from the application page' });
  });

  it('shows "Page not found" on an unknown route, with a link back to the dashboard', async () => {
    await app.browser.execute(() => {
      window.location.hash = '#/no/such/page';
    });
    const heading = await app.browser.$('h1=Page not found');
    await heading.waitForExist();
    const back = await app.browser.$('a=Back to Dashboard');
    await back.click();
    await app.browser.waitUntil(async () => (await routeOf()) === '#/', { timeoutMsg: 'link did not return to "#/"' });
    await app.browser.$('.dashboard').waitForExist();
  });

  it('delivers a backend event to a subscriber until it is removed', async () => {
    const received = () => app.browser.execute(() => (window as unknown as { received: unknown[] }).received);
    await app.browser.execute(() => {
      const w = window as unknown as {
        received: unknown[];
        off: () => void;
        mathloomBridge: { subscribe(e: string, l: (d: unknown) => void): () => void };
      };
      w.received = [];
      w.off = w.mathloomBridge.subscribe('update:ready', (data) => w.received.push(data));
    });

    await expect(app.call('TestEmitEvent', 'update:ready', { n: 1 })).resolves.toEqual({ success: true });
    await app.browser.waitUntil(async () => ((await received()) as unknown[]).length === 1, {
      timeoutMsg: 'event never arrived',
    });
    expect(await received()).toEqual([{ n: 1 }]);

    await app.browser.execute(() => (window as unknown as { off: () => void }).off());
    await app.call('TestEmitEvent', 'update:ready', { n: 2 });
    // A marker event sent after the second one: once it arrived, the second had its chance too.
    await app.browser.execute(() => {
      const w = window as unknown as { marker: boolean; mathloomBridge: { subscribe(e: string, l: () => void): () => void } };
      w.marker = false;
      w.mathloomBridge.subscribe('update:marker', () => (w.marker = true));
    });
    await app.call('TestEmitEvent', 'update:marker');
    await app.browser.waitUntil(() => app.browser.execute(() => (window as unknown as { marker: boolean }).marker), {
      timeoutMsg: 'marker event never arrived',
    });
    expect(await received()).toEqual([{ n: 1 }]);
  });

  it('lets a second launch exit with status 0 while the first keeps running', async () => {
    await app.browser.$('.dashboard').waitForExist();
    const second = runAppOnce(app, [], WAIT_TIMEOUT_MS);
    expect(second.status).toBe(0);
    await expect(app.call('GetAppVersion')).resolves.toMatchObject({ success: true });
    await expect(app.browser.getTitle()).resolves.toBe('Mathloom');
  });
});

describe('native file dialogs', () => {
  it('reach the main thread from a call and pass title, folder, name and filter', async () => {
    const requests = () => app.call<{ requests: unknown[]; contextReady: boolean }>('TestDialogRequests');
    await app.browser.waitUntil(async () => (await requests()).contextReady, { timeoutMsg: 'Startup never ran' });
    await app.call('TestQueueDialogAnswer', '/tmp/chosen.mathloom');
    await app.call('TestQueueDialogAnswer', '');
    const saved = await app.call('TestFileDialog', 'save', 'Save Note', '/tmp', 'Untitled.mathloom', 'Mathloom Files', '*.mathloom');
    const cancelled = await app.call('TestFileDialog', 'open', 'Open Note', '', '', 'HTML', '*.html;*.htm');
    expect(saved).toEqual({ success: true, path: '/tmp/chosen.mathloom' });
    expect(cancelled).toEqual({ success: true, path: '' });
    await expect(requests()).resolves.toEqual({
      success: true,
      contextReady: true,
      requests: [
        { kind: 'save', title: 'Save Note', defaultDirectory: '/tmp', defaultFilename: 'Untitled.mathloom', filterName: 'Mathloom Files', filterPattern: '*.mathloom' },
        { kind: 'open', title: 'Open Note', defaultDirectory: '', defaultFilename: '', filterName: 'HTML', filterPattern: '*.html;*.htm' },
      ],
    });
  });
});
