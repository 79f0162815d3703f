// Note sync between two installations (two homes, two app instances at
// once) against the local cloud API (cloudServer.ts, served by the sign-in
// double): marking a note, the push after each save, the Cloud view and
// its download, a pull by refresh, a conflict met by a push and settled with
// "Both", a service failure, and a cloud copy stored with its keys reordered.

import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { startAuthServer, type AuthServer } from './authServer';
import { signInThroughWindow } from './cloudSession';
import { doubleClickToEdit } from './editMode';
import { openNoteRoute, readNote, writeNote, type NoteFile } from './editorPage';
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

const signIn = (app: RunningApp) => signInThroughWindow(app, EMAIL, PASSWORD);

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

const lists = () => auth.requests.filter((line) => line === 'GET /sync').length;
const anyDialog = (app: RunningApp) => app.browser.$('div[role="dialog"]').isExisting();

/** Clicks "Refresh cloud" once no refresh runs; answers the count of list requests before the click. */
async function startRefresh(app: RunningApp) {
  await showCloud(app);
  const button = app.browser.$('button[aria-label="Refresh cloud"]');
  await button.waitForEnabled();
  const before = lists();
  await button.click();
  return before;
}

/** The refresh started after `before` has ended: the list was asked for, and the view no longer says it is refreshing. */
async function refreshEnded(app: RunningApp, before: number) {
  return lists() > before && !(await app.browser.$('.cloud-status').isExisting()) && (await app.browser.$('button[aria-label="Refresh cloud"]').isEnabled());
}

/** Runs a refresh from the Cloud view and waits until it has ended; it must not ask anything. */
async function refreshCloud(app: RunningApp) {
  const before = await startRefresh(app);
  await waitFor(app, async () => (await anyDialog(app)) || (await refreshEnded(app, before)), 'the refresh ended');
  expect(await anyDialog(app), 'the refresh asked a question').toBe(false);
}

const conflictDialog = (app: RunningApp, name: string) =>
  app.browser.$(`//div[@role="dialog"][h2[normalize-space()="Resolve conflict: ${name}"]]`);

/** Answers the next question, which must be the conflict of `name`, and waits until its dialog is gone. */
async function answerConflict(app: RunningApp, name: string, answer: 'Local' | 'Cloud' | 'Both' | 'Cancel') {
  const dialog = conflictDialog(app, name);
  await dialog.waitForDisplayed();
  await dialog.$(`button=${answer}`).click();
  await dialog.waitForExist({ reverse: true });
}

/** The labels of a card's menu; the menu is closed again. */
async function cardMenuLabels(app: RunningApp, fileId: string) {
  const b = app.browser;
  await b.$(`.note-card[data-id="${fileId}"] .card-menu-button`).click();
  await b.$('.card-menu[role="menu"]').waitForDisplayed();
  const labels = await b.$$('.card-menu [role="menuitem"]').map((item) => item.getText());
  await b.keys('Escape');
  await b.$('.card-menu[role="menu"]').waitForExist({ reverse: true });
  return labels.map((label) => label.trim());
}

/** A mark in the page that a reload of the interface removes. */
const markPage = (app: RunningApp) => app.browser.execute(() => void ((window as unknown as { syncTestMark?: boolean }).syncTestMark = true));
const pageMarked = (app: RunningApp) => app.browser.execute(() => (window as unknown as { syncTestMark?: boolean }).syncTestMark === true);

/** The text of a note's file. */
const fileText = async (app: RunningApp, note: NoteFile) => JSON.stringify((await readNote(app, note.path)).blocks);

/** Writes a note's file without its editor, as an edit saved while the cloud could not be reached. */
async function editOffline(app: RunningApp, note: NoteFile, text: string) {
  const { settings } = await readNote(app, note.path);
  expect(await app.call('SaveFile', note.path, paragraph(text), settings)).toMatchObject({ success: true });
}

/** Opens a note's page from the dashboard and waits until it shows the note's text. */
async function openNote(app: RunningApp, note: NoteFile, text: string) {
  await app.browser.execute(() => void (window.location.hash = '#/'));
  await app.browser.$('.dashboard').waitForExist();
  await openNoteRoute(app.browser, note.fileId);
  await waitFor(app, async () => (await app.browser.$('.block.paragraph').getText()).includes(text), `the page of the note shows "${text}"`);
}

/** Waits until the open editor has written what it shows. */
const editorSaved = (app: RunningApp) => app.browser.$('.save-dot.saved').waitForExist();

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
    await answerConflict(b, 'Shared', 'Both');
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
    await refreshCloud(a);

    step('A key-reordered cloud copy is no change: the refresh neither pushes nor pulls.');
    // A key-reordered cloud copy is no change: the refresh neither pushes nor pulls.
    const putsBefore = auth.cloud.puts.length;
    const versionBefore = cloudNote(note.fileId)!.updatedAt;
    auth.cloud.reorderKeys(userId());
    await refreshCloud(a);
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

  it('settles conflicts as "Local" and "Cloud" once, leaves both sides alone on Cancel, reloads the open note a refresh pulls, and offers no sync signed out', async () => {
    let mine!: NoteFile;
    let theirs!: NoteFile;
    const a = await start((dirs) => {
      mine = writeNote(dirs, 'Mine', paragraph('mine'));
      theirs = writeNote(dirs, 'Theirs', paragraph('theirs'));
    });
    const b = await start();

    step('Signed out, the card menu offers no sync; signed in, it does.');
    const signedOutMenu = await cardMenuLabels(a, mine.fileId);
    expect(signedOutMenu).toContain('Rename');
    expect(signedOutMenu.filter((label) => /sync/i.test(label))).toEqual([]);
    await signIn(a);
    await signIn(b);
    expect(await cardMenuLabels(a, mine.fileId)).toContain('Sync to cloud');

    step('A marks both notes; B downloads both and edits both in its editor.');
    for (const note of [mine, theirs]) {
      await cardMenuItem(a, note.fileId, 'Sync to cloud');
      await a.browser.$(`.note-card[data-id="${note.fileId}"] .note-card-synced`).waitForExist();
    }
    await refreshCloud(b);
    for (const note of [mine, theirs]) {
      const row = b.browser.$(`.cloud-row[data-id="${note.fileId}"]`);
      await row.$('button=Download to this device').click();
      await row.$('.cloud-here').waitForExist();
    }
    for (const [note, text] of [
      [mine, 'mine b1'],
      [theirs, 'theirs b1'],
    ] as const) {
      await openNote(b, note, text.slice(0, text.indexOf(' ')));
      await appendText(b, text.slice(text.indexOf(' ')));
      await waitFor(b, () => cloudText(note.fileId).includes(text), `the cloud got "${text}"`);
    }

    step('A changed both notes while the cloud could not be reached.');
    await editOffline(a, mine, 'mine a1');
    await editOffline(a, theirs, 'theirs a1');
    const cloudBefore = { mine: cloudText(mine.fileId), theirs: cloudText(theirs.fileId) };
    const putsBefore = auth.cloud.puts.length;
    const baselinesOf = () => a.browser.execute(() => localStorage.getItem('mathloom:sync-baselines'));
    const baselinesBefore = await baselinesOf();

    step('Cancel on both questions changes nothing on either side and keeps the page.');
    await markPage(a);
    let before = await startRefresh(a);
    await answerConflict(a, 'Mine', 'Cancel');
    await answerConflict(a, 'Theirs', 'Cancel');
    await waitFor(a, () => refreshEnded(a, before), 'the cancelled refresh ended');
    expect(await pageMarked(a)).toBe(true);
    expect(auth.cloud.puts.length).toBe(putsBefore);
    expect({ mine: cloudText(mine.fileId), theirs: cloudText(theirs.fileId) }).toEqual(cloudBefore);
    expect(await fileText(a, mine)).toContain('mine a1');
    expect(await fileText(a, theirs)).toContain('theirs a1');
    expect(await baselinesOf()).toBe(baselinesBefore);

    step('Asked again: "Local" keeps Mine of A and sends it; "Cloud" takes Theirs of B; the page reloads.');
    const mineVersion = cloudNote(mine.fileId)!.updatedAt;
    before = await startRefresh(a);
    await answerConflict(a, 'Mine', 'Local');
    await answerConflict(a, 'Theirs', 'Cloud');
    await waitFor(a, async () => !(await pageMarked(a).catch(() => true)) && (await a.browser.$('.dashboard').isExisting()), 'the page reloaded');
    expect(cloudText(mine.fileId)).toContain('mine a1');
    expect(auth.cloud.puts.slice(putsBefore)).toEqual([
      { noteId: mine.fileId, headers: { 'x-note-name': 'Mine', 'x-sync-base-updated-at': mineVersion }, status: 200 },
    ]);
    expect(await fileText(a, mine)).toContain('mine a1');
    expect(await fileText(a, theirs)).toContain('theirs b1');
    expect(cloudText(theirs.fileId)).toBe(cloudBefore.theirs);

    step('Neither is asked again; B takes Mine of A without a question.');
    await refreshCloud(a);
    expect(auth.cloud.puts.length).toBe(putsBefore + 1);
    await refreshCloud(b);
    expect(await fileText(b, mine)).toContain('mine a1');
    expect(await fileText(b, theirs)).toContain('theirs b1');

    step('B edits Theirs again; a refresh of A that pulls it while A has the note open reloads the editor.');
    await openNote(b, theirs, 'theirs b1');
    await appendText(b, ' b2');
    await waitFor(b, () => cloudText(theirs.fileId).includes('theirs b1 b2'), 'the cloud got the second edit of B');
    const download = auth.cloud.hold(`/sync/${theirs.fileId}`);
    before = await startRefresh(a);
    await waitFor(a, () => download.waiting > 0, 'the refresh asked for the copy of Theirs');
    await openNoteRoute(a.browser, theirs.fileId);
    await waitFor(a, async () => (await a.browser.$('.block.paragraph').getText()).includes('theirs b1'), 'A shows Theirs');
    await editorSaved(a);
    download.open();
    await waitFor(a, async () => (await a.browser.$('.block.paragraph').getText()).includes('theirs b1 b2'), 'the editor of A shows the pulled edit');
    await editorSaved(a);
    expect(await fileText(a, theirs)).toContain('theirs b1 b2');
    step('The reloaded editor writes on from the pulled text: the next edit reaches the cloud without a question.');
    await appendText(a, ' a2');
    await waitFor(a, () => cloudText(theirs.fileId).includes('theirs b1 b2 a2'), 'the cloud got the edit of A on the pulled text');
    expect(await anyDialog(a)).toBe(false);
    await waitFor(a, async () => (await fileText(a, theirs)).includes('theirs b1 b2 a2'), 'the file of A holds both edits');

    step('Signed out again, the cards neither show sync nor offer it.');
    await a.browser.execute(() => void (window.location.hash = '#/'));
    await a.browser.$('.dashboard').waitForExist();
    await a.browser.$('button[aria-label="Profile"]').click();
    await a.browser.$('//div[contains(@class,"account-modal")]//button[normalize-space()="Sign out"]').click();
    // Asked in the page: the driver's lookup can meet the initials just as they are taken out and fail as a stale element.
    await a.browser.waitUntil(() => a.browser.execute(() => !document.querySelector('button[aria-label="Profile"] .account-initials')), {
      timeoutMsg: 'the profile button still showed initials after signing out',
    });
    await a.browser.$('.account-close').click();
    await a.browser.$('.account-modal').waitForExist({ reverse: true });
    await a.browser.$(`.note-card[data-id="${theirs.fileId}"]`).waitForExist();
    await a.browser.$('.note-card-synced').waitForExist({ reverse: true });
    expect((await cardMenuLabels(a, theirs.fileId)).filter((label) => /sync/i.test(label))).toEqual([]);
  }, 600_000);
});
