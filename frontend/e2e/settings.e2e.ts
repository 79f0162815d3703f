// The settings window in the real application: the defaults for new notes
// and how the window closes.

import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { launchApp, type RunningApp } from './harness';

let app: RunningApp | undefined;

afterEach(async () => {
  await app?.close();
  app = undefined;
});

async function start() {
  app = await launchApp();
  await app.browser.$('.dashboard').waitForExist();
  return { app };
}

const readJson = (path: string): unknown => JSON.parse(readFileSync(path, 'utf8'));

async function openSettings(a: RunningApp, section?: 'About' | 'Document') {
  await a.browser.$('button[aria-label="Settings"]').click();
  await a.browser.$('dialog.settings-window').waitForDisplayed();
  if (section) await a.browser.$(`//button[contains(@class,"settings-nav-item") and normalize-space()="${section}"]`).click();
}

describe('settings window', () => {
  it('writes the defaults for new notes at once', async () => {
    const { app: a } = await start();
    await openSettings(a);
    await a.browser.$('//button[contains(@class,"segmented-option") and normalize-space()="Latex"]').click();
    await a.browser.$('//button[contains(@class,"segmented-option") and normalize-space()="Pop"]').click();
    const prefsFile = join(a.dirs.appData, 'preferences.json');
    await a.browser.waitUntil(() => {
      const prefs = readJson(prefsFile) as { defaultFont?: string; defaultSkin?: string };
      return prefs.defaultFont === 'latex' && prefs.defaultSkin === 'pop';
    });
    const created = await a.call<{ success: boolean; path: string }>('CreateFile', 'After defaults', null);
    expect(created.success).toBe(true);
    expect((readJson(created.path) as { settings: unknown }).settings).toMatchObject({ defaultFont: 'latex', skin: 'pop' });
  });

  it('closes on Escape but not on a drag that ends outside', async () => {
    const { app: a } = await start();
    await openSettings(a, 'About');
    const box = a.browser.$('dialog.settings-window');
    const { x, y } = await box.getLocation();
    await a.browser
      .action('pointer')
      .move({ x: Math.round(x) + 20, y: Math.round(y) + 20 })
      .down()
      .move({ x: 5, y: 5 })
      .up()
      .perform();
    // Something that only an open window answers: its section list switches.
    await a.browser.$('//button[contains(@class,"settings-nav-item") and normalize-space()="Document"]').click();
    await a.browser.$('#settings-document-heading').waitForExist();
    expect(await box.isExisting()).toBe(true);  // the drag above closed nothing

    await a.browser.keys('Escape');
    await box.waitForExist({ reverse: true });
  });
});
