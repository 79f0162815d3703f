// Opens the app's rich-text test route (present only under automation) with
// a field holding `value`, and waits for that fresh field. The value must
// differ from the one on screen: the same address renders nothing new.

import { WAIT_TIMEOUT_MS } from './harness';

export async function openRichTextPage(browser: WebdriverIO.Browser, value = ''): Promise<void> {
  // A new visit renders a new field: mark the one on screen, then wait for
  // a field outside the marked one.
  await browser.execute((hash: string) => {
    document.querySelector('.rich-text-playground')?.classList.add('left-behind');
    window.location.hash = hash;
  }, `#/test/richtext?value=${encodeURIComponent(value)}`);
  await browser
    .$('.rich-text-playground:not(.left-behind) .rich-text-field')
    .waitForExist({ timeout: WAIT_TIMEOUT_MS, timeoutMsg: `no rich-text field at #/test/richtext` });
}
