import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { launchApp, type RunningApp } from './harness';

let app: RunningApp;

beforeEach(async () => {
  app = await launchApp();
  await app.browser.$('.dashboard').waitForExist();
});

afterEach(async () => {
  await app?.close();
});

describe('the app page in the web view', () => {
  it('serves embedded files with their media types and a content policy, and nothing else', async () => {
    const answers = JSON.parse(
      await app.browser.executeAsync((done: (text: string) => void) => {
        const script = document.querySelector<HTMLScriptElement>('script[src]')!.src;
        const probe = async (url: string) => {
          const response = await fetch(url);
          return {
            status: response.status,
            type: response.headers.get('content-type'),
            policy: response.headers.get('content-security-policy'),
          };
        };
        Promise.all([probe('./index.html'), probe(script), probe('./assets/none.js'), probe('./../../etc/passwd')]).then(
          (all) => done(JSON.stringify(all)),
          (error: unknown) => done(JSON.stringify(String(error))),
        );
      }),
    );
    expect(answers[0]).toMatchObject({ status: 200, type: 'text/html' });
    expect(answers[0].policy).toContain("script-src 'self'");
    expect(answers[1]).toMatchObject({ status: 200, type: 'text/javascript' });
    expect(answers[2].status).toBe(404);
    expect(answers[3].status).toBe(404);
  });

  it('applies the embedded style sheet', async () => {
    const style = await app.browser.execute(() => ({
      sheets: document.styleSheets.length,
      bodyMargin: getComputedStyle(document.body).marginTop,
    }));
    expect(style).toEqual({ sheets: 1, bodyMargin: '0px' });
  });

  it('runs no inline script and no eval', async () => {
    const outcome = await app.browser.execute(() => {
      const w = window as unknown as { inlineRan?: boolean };
      const inline = document.createElement('script');
      inline.textContent = 'window.inlineRan = true;';
      document.body.append(inline);
      let evalRan = false;
      try {
        evalRan = (0, eval)('true') === true;
      } catch {
        evalRan = false;
      }
      return { inline: w.inlineRan === true, eval: evalRan };
    });
    expect(outcome).toEqual({ inline: false, eval: false });
  });

  it('refuses to navigate the window away from the app', async () => {
    await app.browser.execute(() => {
      window.location.href = 'https://example.com/';
    });
    // The refusal is silent; a later hash change proves the page is still in charge.
    await app.browser.execute(() => {
      window.location.hash = '#/after';
    });
    await app.browser.$('h1=Page not found').waitForExist();
    expect((await app.browser.getUrl()).startsWith('mathloom-app://app/')).toBe(true);
  });

  it('opens an in-memory page in a second window without the bridge or a way back', async () => {
    const main = await app.browser.getWindowHandle();
    await app.browser.execute(() => {
      const page = '<!doctype html><title>Preview</title><p id="p">in memory</p>';
      const url = URL.createObjectURL(new Blob([page], { type: 'text/html' }));
      window.open(url, '_blank', 'noopener,noreferrer');
    });
    await app.browser.waitUntil(async () => (await app.browser.getWindowHandles()).length === 2, {
      timeoutMsg: 'no second window',
    });
    const popup = (await app.browser.getWindowHandles()).find((handle) => handle !== main)!;
    await app.browser.switchToWindow(popup);
    await app.browser.$('#p').waitForExist();
    const reach = JSON.parse(
      await app.browser.executeAsync((done: (text: string) => void) => {
        type Handler = { postMessage(m: string): Promise<unknown> };
        const handler = (window as unknown as { webkit?: { messageHandlers?: { mathloom?: Handler } } }).webkit
          ?.messageHandlers?.mathloom;
        // The best this page can do: look for a token where the app page has one.
        const tokenFrom = (html: string) => /name="mathloom-bridge" content="([^"]*)"/.exec(html)?.[1] ?? '';
        fetch('mathloom-app://app/index.html')
          .then((response) => response.text())
          .then(async (html) => {
            const token = tokenFrom(html);
            const answer = handler
              ? String(await handler.postMessage(JSON.stringify({ token, name: 'GetAppVersion', args: [] })))
              : 'no handler';
            done(JSON.stringify({ token, answer, opener: window.opener !== null }));
          })
          .catch((error: unknown) => done(JSON.stringify({ failed: String(error) })));
      }),
    );
    expect(reach.token).toBe('');
    expect(reach.opener).toBe(false);
    expect(reach.answer).toMatch(/no handler|bridge call refused/);
    await app.browser.switchToWindow(main);
    await expect(app.call('GetAppVersion')).resolves.toMatchObject({ success: true });
  });

  it('asks where to save a download started in the second window, and saves it there', async () => {
    const target = join(app.dirs.home, 'saved-note.html');
    await app.call('TestQueueDialogAnswer', target);
    const main = await app.browser.getWindowHandle();
    await app.browser.execute(() => {
      const page = '<!doctype html><title>Preview</title><p id="p">preview</p>';
      window.open(URL.createObjectURL(new Blob([page], { type: 'text/html' })), '_blank', 'noopener');
    });
    await app.browser.waitUntil(async () => (await app.browser.getWindowHandles()).length === 2);
    await app.browser.switchToWindow((await app.browser.getWindowHandles()).find((h) => h !== main)!);
    await app.browser.$('#p').waitForExist();
    await app.browser.execute(() => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob(['<p>kept</p>'], { type: 'text/html' }));
      link.download = 'My Note.html';
      document.body.append(link);
      link.click();
    });
    await app.browser.waitUntil(() => existsSync(target) && readFileSync(target, 'utf8') === '<p>kept</p>', {
      timeoutMsg: 'the download never arrived where the dialog said',
    });
    await app.browser.switchToWindow(main);
    const { requests } = await app.call<{ requests: { kind: string; defaultFilename: string }[] }>('TestDialogRequests');
    expect(requests).toEqual([expect.objectContaining({ kind: 'save', defaultFilename: 'My Note.html' })]);
  });
});
