// Error reporting, diagnostics and the settings window in the real
// application, against a local stand-in for the reporting endpoint.

import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { launchApp, type LaunchOptions, type RunningApp } from './harness';
import { startReportServer, type ReportServer } from './reportServer';

let app: RunningApp | undefined;
let server: ReportServer | undefined;

afterEach(async () => {
  await app?.close();
  await server?.close();
  app = undefined;
  server = undefined;
});

async function start(options: { baseUrl?: string; prepare?: LaunchOptions['prepare'] } = {}) {
  server = await startReportServer();
  app = await launchApp({ env: { MATHLOOM_API_BASE: options.baseUrl ?? server.baseUrl }, prepare: options.prepare });
  await app.browser.$('.dashboard').waitForExist();
  return { app, server };
}

const readJson = (path: string): unknown => JSON.parse(readFileSync(path, 'utf8'));

async function openSettings(a: RunningApp, section?: 'About' | 'Document') {
  await a.browser.$('button[aria-label="Settings"]').click();
  await a.browser.$('dialog.settings-window').waitForDisplayed();
  if (section) await a.browser.$(`//button[contains(@class,"settings-nav-item") and normalize-space()="${section}"]`).click();
}

describe('error reports from the page', () => {
  it('sends an uncaught error once, scrubbed, and drops the same error within a minute', async () => {
    const { app: a, server: s } = await start();
    const raise = (message: string) =>
      a.browser.execute((m: string) => {
        setTimeout(() => {
          throw new Error(m);
        });
      }, message);
    const pageReports = () => s.reports.filter((r) => r.body.kind === 'window.error');

    await raise('Load failed: Algebra.mathloom in /home/ann/notes');
    await a.browser.waitUntil(() => pageReports().length === 1, { timeoutMsg: 'the report never arrived' });
    expect(pageReports()[0].body).toMatchObject({ feature: 'app', message: 'Load failed:<file> in <path>', os: 'linux' });

    // The repeat would be sent before this distinct error; only the latter arrives.
    await raise('Load failed: Algebra.mathloom in /home/ann/notes');
    await raise('A different failure');
    await a.browser.waitUntil(() => pageReports().some((r) => r.body.message === 'A different failure'));
    expect(pageReports().map((r) => r.body.message)).toEqual(['Load failed:<file> in <path>', 'A different failure']);
  });
});

describe('settings window', () => {
  it('turning crash reports off stores false and empties the queue', async () => {
    const { app: a, server: s } = await start();
    s.answer(500);  // keep what is queued in the queue
    await a.call('ReportError', { kind: 'manual', message: 'queued before the switch' });
    const queueFile = join(a.dirs.appData, 'pending-reports.json');
    await a.browser.waitUntil(() => s.reports.length > 0 && (readJson(queueFile) as unknown[]).length > 0);

    await openSettings(a, 'About');
    const toggle = a.browser.$('button[role="switch"]');
    expect(await toggle.getAttribute('aria-checked')).toBe('true');
    await toggle.click();
    await a.browser.waitUntil(async () => (await toggle.getAttribute('aria-checked')) === 'false');
    await a.browser.waitUntil(
      () => (readJson(join(a.dirs.appData, 'preferences.json')) as { errorReportingEnabled?: boolean }).errorReportingEnabled === false,
    );
    // Emptied (the switch is stored first, so the queue may empty a moment
    // later); the backend's own log reports may collect again, but not this one.
    await a.browser.waitUntil(() => !JSON.stringify(readJson(queueFile)).includes('queued before the switch'), {
      timeoutMsg: 'the queue kept the report',
    });
    expect(await a.call('ReportError', { message: 'after' })).toEqual({ success: true, skipped: true });
  });

  it('sends diagnostics and quotes the reference; offline it keeps a local copy', async () => {
    const { app: a, server: s } = await start();
    await openSettings(a, 'About');
    await a.browser.$('//button[normalize-space()="Send"]').click();
    const line = a.browser.$('[data-testid="diagnostics-line"]');
    await a.browser.waitUntil(async () => (await line.getText()).startsWith('Sent. Reference: '));
    const reference = (await line.getText()).slice('Sent. Reference: '.length);
    expect(reference).toMatch(/^[0-9a-f]{8}$/);
    expect(s.reports.some((r) => r.body.kind === 'diagnostics' && r.body.feature === 'support')).toBe(true);
    expect(existsSync(join(a.dirs.appData, 'logs', `diagnostics-${reference}.json`))).toBe(true);
  });

  it('says the diagnostics were saved locally when the endpoint is down', async () => {
    const { app: a } = await start({ baseUrl: 'http://127.0.0.1:1' });
    await openSettings(a, 'About');
    await a.browser.$('//button[normalize-space()="Send"]').click();
    const line = a.browser.$('[data-testid="diagnostics-line"]');
    await a.browser.waitUntil(async () => (await line.getText()).startsWith('Saved locally'));
    expect(await line.getText()).toMatch(/^Saved locally \(queued \(offline\)\) \u2014 reference: [0-9a-f]{8}$/);
  });

  it('opens the links through the shell and shows where notes are stored', async () => {
    const { app: a } = await start();
    await openSettings(a, 'About');
    await a.browser.$('//button[contains(@class,"settings-link") and normalize-space()="Privacy Policy"]').click();
    await a.browser.$('//button[contains(@class,"settings-link") and normalize-space()="Contact support"]').click();
    const opened = async () => (await a.call<{ urls?: string[] }>('TestOpenedUrls')).urls ?? [];
    await a.browser.waitUntil(async () => (await opened()).length === 2);
    expect(await opened()).toEqual(['https://mathloom.example/privacy-policy.html', 'mailto:support@mathloom.example']);
    expect(await a.browser.$('.settings-storage').getText()).toBe('Storage: ~/.config/Mathloom/files/');
  });
});
