// Note sync between two installations (two homes, two app instances at
// once) against the local cloud API (cloudServer.ts, served by the sign-in
// double): marking a note, the push after each save, the Cloud view and
// its download, a pull by refresh, a conflict met by a push and settled with
// "Both", a service failure, and a cloud copy stored with its keys reordered.

import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { startAuthServer, type AuthServer } from './authServer';
import { doubleClickToEdit } from './editMode';
import { openNoteRoute, writeNote, type NoteFile } from './editorPage';
import { Key } from 'webdriverio';
import { launchApp, type LaunchOptions, type RunningApp } from './harness';

const EMAIL = 'ada@example.test';
const PASSWORD = 'correct horse';

let auth: AuthServer;
const apps: RunningApp[] = [];

beforeEach(async () => {
  auth = await startAuthServer();
  auth.addUser(EMAIL, PASSWORD);
});

afterEach(async () => {
  for (const app of apps.splice(0)) await app.close();
  await auth.close();
});

async function start(prepare?: LaunchOptions['prepare']) {
  const app = await launchApp({
    prepare,
    env: { MATHLOOM_AUTH_URL: auth.baseUrl, MATHLOOM_API_BASE: auth.baseUrl, MATHLOOM_WEBSITE_URL: auth.baseUrl },
  });
  apps.push(app);
  await app.browser.$('.dashboard').waitForExist();
  return app;
}

async function signIn(app: RunningApp) {
  const b = app.browser;
  await b.$('button[aria-label="Profile"]').click();
  await b.$('.account-modal').waitForDisplayed();
  await b.$('//label[contains(@class,"account-label") and contains(normalize-space(),"Email")]//input').setValue(EMAIL);
  await b.$('//label[contains(@class,"account-label") and contains(normalize-space(),"Password")]//input').setValue(PASSWORD);
  await b.$('//div[contains(@class,"account-modal")]//button[normalize-space()="Sign in"]').click();
  await b.$('button[aria-label="Profile"] .account-initials').waitForExist();
  await b.$('.account-close').click();
  await b.$('.account-modal').waitForExist({ reverse: true });
}

const userId = () => auth.users.get(EMAIL)!.id;
const cloudNote = (id: string) => auth.cloud.notesOf(userId()).get(id);
const cloudText = (id: string) => JSON.stringify(cloudNote(id)?.blocks ?? null);

async function waitFor(app: RunningApp, check: () => boolean | Promise<boolean>, what: string) {
  await app.browser.waitUntil(async () => await check(), { timeoutMsg: `never: ${what}` });
}

async function cardMenuItem(app: RunningApp, fileId: string, label: string) {
  const b = app.browser;
  await b.$(`.note-card[data-id="${fileId}"] .card-menu-button`).click();
  const item = b.$(`//button[@role="menuitem" and normalize-space()="${label}"]`);
  await item.waitForDisplayed();
  await item.click();
}

async function showCloud(app: RunningApp) {
  const b = app.browser;
  if (!(await b.$('.dashboard').isExisting())) {
    await b.execute(() => void (window.location.hash = '#/'));
    await b.$('.dashboard').waitForExist();
  }
  await b.$('//div[contains(@class,"view-switch")]/button[starts-with(normalize-space(),"Cloud")]').click();
  await b.$('.cloud-view').waitForExist();
}

/** Runs a refresh from the Cloud view and waits until it has ended. */
async function refreshCloud(app: RunningApp) {
  await showCloud(app);
  const button = app.browser.$('button[aria-label="Refresh cloud"]');
  await button.waitForEnabled();
  const lists = () => auth.requests.filter((line) => line === 'GET /sync').length;
  const before = lists();
  await button.click();
  // Ended: the list was asked for after the click, and the view no longer says it is refreshing.
  await waitFor(
    app,
    async () => lists() > before && !(await app.browser.$('.cloud-status').isExisting()) && (await button.isEnabled()),
    'the refresh ended',
  );
}

/** Types at the end of the note's first paragraph, then leaves the field. */
async function appendText(app: RunningApp, text: string) {
  const b = app.browser;
  await doubleClickToEdit(b, '.block.paragraph .box-content', '.block.paragraph [contenteditable="true"]');
  await b.keys([Key.Ctrl, Key.End]);
  for (const ch of text) await b.keys(ch);
  await b.keys('Escape');
}

/** Progress in the test's output, so a timeout says where the flow stood. */
const step = (what: string) => console.log(`[sync e2e] ${new Date().toISOString()} ${what}`);

const paragraph = (text: string) => [{ id: 1, type: 'paragraph', title: '', content: `<p>${text}</p>`, children: null }];

describe('note sync', () => {
  it('carries edits between two devices, offers downloads, and settles a conflict as "Both" once', async () => {
    let note!: NoteFile;
    const a = await start((dirs) => {
      note = writeNote(dirs, 'Shared', paragraph('first'));
    });
    const b = await start();
    await signIn(a);
    await signIn(b);

    step('A marks the note: it is pushed and shows as synced.');
    // A marks the note: it is pushed and shows as synced.
    await cardMenuItem(a, note.fileId, 'Sync to cloud');
    await a.browser.$(`.note-card[data-id="${note.fileId}"] .note-card-synced`).waitForExist();
    expect(cloudNote(note.fileId)?.name).toBe('Shared');

    step('A edits it; the save pushes it.');
    // A edits it; the save pushes it.
    await openNoteRoute(a.browser, note.fileId);
    await appendText(a, ' alpha');
    await waitFor(a, () => cloudText(note.fileId).includes('first alpha'), 'the cloud got the edit of A');

    step('B sees it in the Cloud view and downloads it.');
    // B sees it in the Cloud view and downloads it.
    await refreshCloud(b);
    const row = b.browser.$(`.cloud-row[data-id="${note.fileId}"]`);
    await row.$('button=Download to this device').click();
    await row.$('.cloud-here').waitForExist();
    await b.browser.$(`//div[contains(@class,"toast-success") and contains(., 'Downloaded "Shared"')]`).waitForExist();

    step('B edits it; A, back on its dashboard, pulls the edit.');
    // B edits it; A, back on its dashboard, pulls the edit.
    await openNoteRoute(b.browser, note.fileId);
    await appendText(b, ' beta');
    await waitFor(b, () => cloudText(note.fileId).includes('first alpha beta'), 'the cloud got the edit of B');
    await refreshCloud(a);
    await openNoteRoute(a.browser, note.fileId);
    await waitFor(a, async () => (await a.browser.$('.block.paragraph').getText()).includes('first alpha beta'), 'A shows the edit of B');

    step("Both edit: A's push lands first, B's meets the newer version and asks.");
    // Both edit: A's push lands first, B's meets the newer version and asks.
    await appendText(a, ' gamma');
    await waitFor(a, () => cloudText(note.fileId).includes('beta gamma'), 'the cloud got the second edit of A');
    await appendText(b, ' delta');
    const dialog = b.browser.$('//div[@role="dialog"][h2[normalize-space()="Resolve conflict: Shared"]]');
    await dialog.waitForDisplayed();
    await dialog.$('button=Both').click();
    step("The interface reloads; the cloud copy is kept beside the note, and the note is the cloud's now.");
    // The interface reloads; the cloud copy is kept beside the note, and the note is the cloud's now.
    await waitFor(b, () => cloudText(note.fileId).includes('beta delta'), 'the cloud got the note of B');
    await waitFor(
      b,
      async () => {
        const library = await b.call<{ files: { name: string; preview: string }[] }>('GetLibrary');
        return library.files.some((file) => file.name === 'Shared (conflict)' && file.preview.includes('gamma'));
      },
      'the conflict copy holds the edit of A',
    );
    step('Not asked again.');
    // Not asked again.
    await refreshCloud(b);
    expect(await b.browser.$('div[role="dialog"]').isExisting()).toBe(false);
    await refreshCloud(a);
    expect(await a.browser.$('div[role="dialog"]').isExisting()).toBe(false);

    step('A key-reordered cloud copy is no change: the refresh neither pushes nor pulls.');
    // A key-reordered cloud copy is no change: the refresh neither pushes nor pulls.
    const putsBefore = auth.cloud.puts.length;
    const versionBefore = cloudNote(note.fileId)!.updatedAt;
    auth.cloud.reorderKeys(userId());
    await refreshCloud(a);
    expect(await a.browser.$('div[role="dialog"]').isExisting()).toBe(false);
    expect(auth.cloud.puts.length).toBe(putsBefore);
    expect(cloudNote(note.fileId)!.updatedAt).toBe(versionBefore);

    step('A failing service shows its error and changes nothing.');
    // A failing service shows its error and changes nothing.
    auth.fail({ method: 'GET', path: '/sync', status: 503, body: {} });
    await refreshCloud(a);
    expect(await a.browser.$('.cloud-sync-error').getText()).toBe('Request failed (503)');
    expect(auth.cloud.puts.length).toBe(putsBefore);
    expect(await a.browser.$(`.cloud-row[data-id="${note.fileId}"]`).isExisting()).toBe(true);
  }, 480_000);
});
