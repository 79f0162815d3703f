// Signed self-update in the real window against the local update host:
// the banner, the download, the restart handshake with an open note, the
// next start, refused releases, skipping, and the settings window's row.

import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { openNoteRoute, writeNote } from './editorPage';
import { launchApp, type AppDirs, type RunningApp } from './harness';
import { recordingInstaller, startUpdateServer, type UpdateServer } from './updateServer';
import { doubleClickToEdit } from './editMode';

let app: RunningApp | undefined;
let host: UpdateServer;
let scratch: string;

beforeEach(async () => {
  host = await startUpdateServer();
  scratch = mkdtempSync(join(tmpdir(), 'mathloom-update-e2e-'));
});
afterEach(async () => {
  await app?.close();
  app = undefined;
  await host.close();
  rmSync(scratch, { recursive: true, force: true });
});

const NEXT = '99.0.0';
const banner = () => app!.browser.$('.update-banner');
const bannerButton = (label: string) => app!.browser.$(`//div[contains(@class,"update-banner")]//button[normalize-space()="${label}"]`);
const p = (id: number, content: string) => ({ id, type: 'paragraph', title: '', content, heading: 'paragraph', children: null });

async function start(prepare?: (dirs: AppDirs) => void): Promise<RunningApp> {
  app = await launchApp({ env: host.env, prepare });
  return app;
}

async function runningVersion(): Promise<string> {
  return (await app!.call<{ version: string }>('GetAppVersion')).version;
}

async function openSettingsAbout() {
  await app!.browser.$('button[aria-label="Settings"]').click();
  await app!.browser.$('dialog.settings-window').waitForDisplayed();
  await app!.browser.$('//button[contains(@class,"settings-nav-item") and normalize-space()="About"]').click();
}

describe('updates', () => {
  it('offers a signed release, downloads it with progress, saves the open note and hands over to the installer', async () => {
    const record = join(scratch, 'installer');
    let note = { fileId: '', path: '' };
    await start((dirs) => {
      note = writeNote(dirs, 'Limits', [p(1, '<p>Start</p>')]);
      // Padded to a size whose download can be watched.
      const body = recordingInstaller(record, dirs.runtime, 3 * 1024 * 1024);
      host.publish({ version: NEXT, notes: ['Faster typesetting', 'Two', 'Three', 'Four'], installer: { body, bytesPerTick: 64 * 1024 } });
    });

    await banner().waitForDisplayed();
    expect(await app!.browser.$('.update-banner-title').getText()).toBe(`Mathloom ${NEXT} is available`);
    expect(await app!.browser.$$('.update-banner-notes li').length).toBe(3);
    await bannerButton('Update now').click();
    const percent = app!.browser.$('.update-banner-percent');
    await app!.browser.waitUntil(async () => /^[1-9]\d?%$/.test(await percent.getText().catch(() => '')), { timeoutMsg: 'no progress shown' });
    await bannerButton('Restart & update').waitForDisplayed({ timeout: 60_000 });

    // Edit the note, then restart at once: the handshake saves it first.
    await openNoteRoute(app!.browser, note.fileId);
    await doubleClickToEdit(app!.browser, '.block.paragraph .box-content', '.block.paragraph [contenteditable="true"]');
    await app!.browser.keys(['End']);
    for (const ch of ' and continuity') await app!.browser.keys(ch);
    await bannerButton('Restart & update').click();

    await app!.browser.call(() =>
      new Promise<void>((resolve, reject) => {
        const deadline = Date.now() + 30_000;
        const poll = () => (existsSync(`${record}.released`) ? resolve() : Date.now() > deadline ? reject(new Error('the app never let go of its lock')) : setTimeout(poll, 100));
        poll();
      }),
    );
    expect(readFileSync(`${record}.args`, 'utf8')).toBe('/S\n');
    const saved = JSON.parse(readFileSync(note.path, 'utf8')) as { blocks: { content: string }[] };
    expect(saved.blocks[0].content).toContain('Start and continuity');
    const marker = JSON.parse(readFileSync(join(app!.dirs.appData, 'pending-update.json'), 'utf8'));
    expect(Object.keys(marker)).toEqual(['from', 'to', 'at']);
    expect(marker.to).toBe(NEXT);
  });

  it('says on the next start whether the update took effect', async () => {
    host.publish({ version: NEXT, installer: { body: Buffer.from('#!/bin/sh\n') } });
    const marker = (to: string) => (dirs: AppDirs) => {
      mkdirSync(dirs.appData, { recursive: true });
      writeFileSync(join(dirs.appData, 'pending-update.json'), JSON.stringify({ from: '0.0.1', to, at: '2026-01-01T00:00:00Z' }));
    };

    // The installer left the old version in place: the failure shows with the way to the download page.
    await start(marker(NEXT));
    await app!.browser.$('.update-banner-error').waitForDisplayed();
    const running = await runningVersion();
    expect(await app!.browser.$('.update-banner-error').getText()).toContain(`update did not apply: running ${running} but expected ${NEXT}`);
    await bannerButton('Open download page').waitForDisplayed();
    expect(existsSync(join(app!.dirs.appData, 'pending-update.json'))).toBe(false);
    await app!.close();

    // The release now installed is the newest.
    host.publish({ version: running, installer: { body: Buffer.from('#!/bin/sh\n') } });
    await start(marker(running));
    await app!.browser.$('.update-banner-title').waitForDisplayed();
    expect(await app!.browser.$('.update-banner-title').getText()).toBe(`Mathloom was updated to ${running}`);
  });

  it('never makes a badly signed release or a damaged installer ready to run', async () => {
    host.publish({ version: NEXT, installer: { body: Buffer.from('#!/bin/sh\n') }, tamper: { installerUrl: 'http://127.0.0.1:9/other.run' } });
    const a = await start();
    await a.browser.waitUntil(async () => (await a.call<{ checkedAt: string }>('GetUpdateState')).checkedAt !== '');
    const rejected = await a.call<Record<string, unknown>>('GetUpdateState');
    expect(rejected).toMatchObject({ success: true, hasUpdate: false, verified: false, error: 'update rejected: update signature mismatch' });
    expect(await a.call('DownloadUpdate')).toEqual({ success: false, error: 'no verified update available' });
    expect(await banner().isExisting()).toBe(false);

    // A good signature over an installer the host then sends damaged.
    const body = Buffer.from('#!/bin/sh\necho installed\n');
    host.publish({ version: NEXT, installer: { body, sent: Buffer.from('#!/bin/sh\necho tampered\n') } });
    expect(await a.call('CheckForUpdate')).toMatchObject({ hasUpdate: true, verified: true });
    await a.browser.execute(() => window.location.reload());
    await bannerButton('Update now').waitForDisplayed();
    await bannerButton('Update now').click();
    await a.browser.$('.update-banner-error').waitForDisplayed();
    expect(await a.browser.$('.update-banner-error').getText()).toContain('checksum mismatch');
    expect(await bannerButton('Restart & update').isExisting()).toBe(false);
    expect(await a.call('ApplyUpdateAndRestart')).toEqual({ success: false, error: 'no verified download' });
  });

  it('hides a skipped version until a newer one comes', async () => {
    host.publish({ version: NEXT, installer: { body: Buffer.from('#!/bin/sh\n') } });
    const a = await start();
    await bannerButton('Skip this version').click();
    await banner().waitForExist({ reverse: true });
    expect(await a.call('GetUpdateState')).toMatchObject({ latest: NEXT, skipped: true });
    const preferences = readFileSync(join(a.dirs.appData, 'preferences.json'), 'utf8');
    expect(JSON.parse(preferences).skipVersion).toBe(NEXT);
    await a.close();

    host.publish({ version: '99.0.1', installer: { body: Buffer.from('#!/bin/sh\n') } });
    await start((dirs) => {
      mkdirSync(dirs.appData, { recursive: true });
      writeFileSync(join(dirs.appData, 'preferences.json'), preferences);
    });
    await banner().waitForDisplayed();
    expect(await app!.browser.$('.update-banner-title').getText()).toBe('Mathloom 99.0.1 is available');
  });

  it('checks from the settings window and shows the status', async () => {
    host.publish({ version: '0.0.1', installer: { body: Buffer.from('#!/bin/sh\n') } });
    await start();
    await openSettingsAbout();
    const line = app!.browser.$('[data-testid="updates-line"]');
    // The check the start asked for may still be on its way (its first exchange loads the HTTP library).
    await app!.browser.waitUntil(async () => /^Up to date \(v.+\)$/.test(await line.getText()));
    host.publish({ version: NEXT, installer: { body: Buffer.from('#!/bin/sh\n') } });
    await app!.browser.$('//button[contains(@class,"settings-secondary-btn") and normalize-space()="Check"]').click();
    await app!.browser.waitUntil(async () => (await line.getText()) === `v${NEXT} available`);
    const opened = async () => (await app!.call<{ urls?: string[] }>('TestOpenedUrls')).urls ?? [];
    await app!.browser.waitUntil(async () => (await opened()).length === 1);
    expect(await opened()).toEqual(['https://mathloom.example/download.html']);
  });
});
