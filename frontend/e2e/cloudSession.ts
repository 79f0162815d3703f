// Steps shared by the sync tests and benchmarks: signing the app in with
// e-mail and password through its account window, against the local
// sign-in double.

import type { RunningApp } from './harness';

export async function signInThroughWindow(app: RunningApp, email: string, password: string) {
  const b = app.browser;
  await b.$('button[aria-label="Profile"]').click();
  await b.$('.account-modal').waitForDisplayed();
  await b.$('//label[contains(@class,"account-label") and contains(normalize-space(),"Email")]//input').setValue(email);
  await b.$('//label[contains(@class,"account-label") and contains(normalize-space(),"Password")]//input').setValue(password);
  await b.$('//div[contains(@class,"account-modal")]//button[normalize-space()="Sign in"]').click();
  await b.$('button[aria-label="Profile"] .account-initials').waitForExist();
  await b.$('.account-close').click();
  await b.$('.account-modal').waitForExist({ reverse: true });
}
