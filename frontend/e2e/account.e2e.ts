// Signing in, in the real application, against the local stand-in for the
// sign-in service (authServer.ts), with a stand-in system browser
// (fakeBrowser.ts) that hands the service's redirect to a second instance
// of the app, as a real browser does with the "mathloom" scheme.

import { spawn, spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { startAuthServer, type AuthServer } from './authServer';
import { FAKE_BROWSER_ENV, installFakeBrowser } from './fakeBrowser';
import { appBinary, launchApp, runAppOnce, type AppDirs, type RunningApp } from './harness';

let app: RunningApp | undefined;
let auth: AuthServer;

beforeEach(async () => {
  auth = await startAuthServer();
});

afterEach(async () => {
  await app?.close();
  app = undefined;
  await auth.close();
});

async function start(dirs?: AppDirs) {
  app = await launchApp({
    dirs,
    prepare: installFakeBrowser,
    env: {
      MATHLOOM_AUTH_URL: auth.baseUrl,
      MATHLOOM_API_BASE: auth.baseUrl,
      MATHLOOM_WEBSITE_URL: auth.baseUrl,
      ...FAKE_BROWSER_ENV,
    },
  });
  await app.browser.$('.dashboard').waitForExist();
  return app;
}

const $ = (selector: string) => app!.browser.$(selector);
const button = (text: string) => $(`//div[contains(@class,"account-modal")]//button[normalize-space()="${text}"]`);
const field = (label: string) => $(`//label[contains(@class,"account-label") and contains(normalize-space(),"${label}")]//input`);

async function openAccount() {
  await $('button[aria-label="Profile"]').click();
  await $('.account-modal').waitForDisplayed();
}

async function closeAccount() {
  await $('.account-close').click();
  await $('.account-modal').waitForExist({ reverse: true });
}

async function signIn(email: string, password: string) {
  await field('Email').setValue(email);
  await field('Password').setValue(password);
  await button('Sign in').click();
}

/** The initials on the profile button once signed in. */
async function profileInitials(expected: string) {
  const initials = $('button[aria-label="Profile"] .account-initials');
  await app!.browser.waitUntil(async () => (await initials.isExisting()) && (await initials.getText()) === expected, {
    timeoutMsg: `the profile button never showed ${expected}; the browser's log: ${browserLog()}`,
  });
}

async function errorLine(expected: string) {
  await app!.browser.waitUntil(async () => (await $('.auth-error').isExisting()) && (await $('.auth-error').getText()) === expected, {
    timeoutMsg: `the error line never read "${expected}"`,
  });
}

const browserLog = () => {
  const file = join(app!.dirs.home, 'fake-browser.log');
  return existsSync(file) ? readFileSync(file, 'utf8') : '(none)';
};

const callbackFile = () => join(app!.dirs.appData, 'oauth-callback.txt');

/** Hands an address to a second instance and waits until the running one has taken it. */
async function deliverCallback(address: string) {
  const run = runAppOnce(app!, [address]);
  expect(run.status).toBe(0);
  await app!.browser.waitUntil(async () => !existsSync(callbackFile()), { timeoutMsg: 'the callback was never collected' });
}

/** Follows a link with the stand-in browser, as the user clicking it in their mail would. */
function followLink(link: string) {
  spawn(process.execPath, [join(__dirname, 'fake-browser.mjs'), appBinary, link], { env: app!.env, stdio: 'ignore' });
}

const storedSession = () => app!.browser.execute(() => window.localStorage.getItem('mathloom:auth-session'));

describe('account', () => {
  it('signs up with an e-mailed code, signs out, and signs in with a password', async () => {
    await start();
    // Start-up registered the scheme for this executable.
    const entry = readFileSync(join(app!.dirs.data, 'applications', 'mathloom-url-handler.desktop'), 'utf8');
    expect(entry).toContain('\nMimeType=x-scheme-handler/mathloom;\n');
    expect(entry).toContain(`\nExec="${appBinary}" %u\n`);

    await openAccount();
    await button('Create one').click();
    await field('Email').setValue('  Jane.Doe@Example.TEST ');
    await field('Password').setValue('short');
    await button('Continue').click();
    await errorLine('Password must be at least 8 characters.');
    await field('Password').setValue('correct horse');
    await button('Continue').click();
    await $('//h2[normalize-space()="Verify your email"]').waitForDisplayed();
    expect(await $('.account-modal').getText()).toContain('We sent a 6-digit code to jane.doe@example.test.');
    expect(await $('.account-modal').getText()).toMatch(/Resend code available in \d+s/);

    // The service refuses the code as a sign-up code but takes it as an e-mail code.
    auth.fail({ method: 'POST', path: '/auth/v1/verify', when: { type: 'signup' }, status: 403, body: { msg: 'Token has expired or is invalid' } });
    const code = auth.lastCode('jane.doe@example.test')!;
    const boxes = await app!.browser.$$('.otp-digit');
    for (const [i, digit] of [...code].entries()) await boxes[i].setValue(digit);
    await button('Verify').click();
    await profileInitials('JD');
    expect(await $('.account-name').getText()).toBe('Jane Doe');

    await button('Sign out').click();
    await $('//h2[normalize-space()="Welcome back"]').waitForDisplayed();
    expect(await $('button[aria-label="Profile"] .account-initials').isExisting()).toBe(false);

    await signIn('jane.doe@example.test', 'wrong password');
    await errorLine('Invalid email or password.');
    await signIn('jane.doe@example.test', 'correct horse');
    await profileInitials('JD');
    // The session's tokens never reach the log.
    const logFile = join(app!.dirs.appData, 'logs', 'app.log');
    const log = existsSync(logFile) ? readFileSync(logFile, 'utf8') : '';
    expect(log).not.toMatch(/eyJ[A-Za-z0-9_-]+\./);
  });

  it('signs in through the browser, survives a restart and refreshes its session', async () => {
    auth.setExpiresIn(5);
    await start();
    await openAccount();
    await button('Continue with Google').click();
    await profileInitials('GH');
    expect(await $('.account-name').getText()).toBe('Grace Hopper');
    const opened = (await app!.call<{ urls: string[] }>('TestOpenedUrls')).urls;
    expect(opened).toHaveLength(1);
    expect(opened[0]).toMatch(new RegExp(`^${auth.baseUrl}/auth/v1/authorize\\?provider=google&.*code_challenge=`));

    const dirs = app!.dirs;
    await app!.close({ keepDirs: true });
    app = undefined;
    const lock = join(dirs.runtime, 'mathloom-notes-app.lock');
    const deadline = Date.now() + 20_000;
    while (spawnSync('flock', ['-n', lock, 'true']).status !== 0 && Date.now() < deadline) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const refreshesBefore = auth.refreshCount;
    await start(dirs);
    await profileInitials('GH');
    // The stored tokens had expired: the client refreshed them, and the
    // rotated session is the one in use.
    await app!.browser.waitUntil(async () => auth.refreshCount > refreshesBefore, { timeoutMsg: 'no refresh' });
    await openAccount();
    await button('Sign out').click();
    await $('//h2[normalize-space()="Welcome back"]').waitForDisplayed();
    expect(auth.requests.some((line) => line.startsWith('POST /auth/v1/logout'))).toBe(true);
  });

  it('ignores forged callbacks and resets a password through the recovery link', async () => {
    auth.addUser('ann@example.test', 'old password 1');
    const stranger = auth.addUser('mallory@example.test', 'x'.repeat(12));
    await start();
    await openAccount();
    await button('Reset').click();
    await field('Email').setValue('ann@example.test');
    await button('Send reset link').click();
    await $('//button[normalize-space()="Back to sign in"]').waitForDisplayed();
    expect(await $('.account-modal').getText()).toContain("If an account exists for ann@example.test, we've sent a password reset link.");

    // Any web page can launch these: neither signs anybody in nor opens recovery.
    const forged = await fetch(`${auth.baseUrl}/auth/v1/token?grant_type=password`, {
      method: 'POST',
      body: JSON.stringify({ email: stranger.email, password: stranger.password }),
    }).then((r) => r.json() as Promise<{ access_token: string; refresh_token: string }>);
    await deliverCallback(`mathloom://auth/callback#access_token=${forged.access_token}&refresh_token=${forged.refresh_token}&type=recovery`);
    await deliverCallback('mathloom://auth/callback?flow=recovery');
    await deliverCallback('mathloom://auth/callback?code=guessed-code');
    expect(await storedSession()).toBeNull();
    expect(await $('//h2[normalize-space()="Set a new password"]').isExisting()).toBe(false);

    // The real link from the e-mail.
    followLink(auth.lastLink('ann@example.test')!);
    await $('//h2[normalize-space()="Set a new password"]').waitForDisplayed();
    await field('New password').setValue('new password 2');
    await field('Confirm new password').setValue('new password 3');
    await button('Update password').click();
    await errorLine('Passwords do not match.');
    await field('Confirm new password').setValue('new password 2');
    await button('Update password').click();
    await $('//h2[normalize-space()="Set a new password"]').waitForExist({ reverse: true });
    await profileInitials('A');

    await button('Sign out').click();
    await signIn('ann@example.test', 'old password 1');
    await errorLine('Invalid email or password.');
    await signIn('ann@example.test', 'new password 2');
    await profileInitials('A');
    // The forged tokens were never used, not even to look the user up.
    expect(auth.bearers).toContain('ann@example.test');
    expect(auth.bearers).not.toContain(stranger.email);
  });

  it('deletes the account after confirmation', async () => {
    auth.addUser('bob.stone@example.test', 'bob password', { full_name: 'Bob Stone' });
    await start();
    await openAccount();
    await signIn('bob.stone@example.test', 'bob password');
    await profileInitials('BS');

    await button('Delete account').click();
    await $('//*[contains(@class,"dialog-title") and normalize-space()="Delete Account"]').waitForDisplayed();
    await $('//button[contains(@class,"dialog-button") and normalize-space()="Cancel"]').click();
    await $('.dialog-backdrop').waitForExist({ reverse: true });
    expect(auth.users.has('bob.stone@example.test')).toBe(true);

    await button('Delete account').click();
    await $('//button[contains(@class,"dialog-button") and normalize-space()="Delete"]').click();
    await $('//h2[normalize-space()="Welcome back"]').waitForDisplayed();
    expect(auth.users.has('bob.stone@example.test')).toBe(false);
    await closeAccount();
    await openAccount();
    await signIn('bob.stone@example.test', 'bob password');
    await errorLine('Invalid email or password.');
  });
});
