// Waiting for what the page shows, with a failure that says what was seen
// last (the message is built after the wait, not before it).

export async function waitForValue<T>(
  browser: WebdriverIO.Browser,
  read: () => Promise<T>,
  check: (value: T) => boolean,
  what: string,
): Promise<T> {
  let last: T | undefined;
  try {
    await browser.waitUntil(async () => {
      last = await read();
      return check(last);
    });
  } catch (error) {
    const seen = JSON.stringify(last) ?? 'nothing';
    throw new Error(`${what}; last saw ${seen.length > 2000 ? `${seen.slice(0, 2000)}...` : seen}`, { cause: error });
  }
  return last as T;
}

/**
 * Waits until nothing on the page matches `selector`, asking the page itself:
 * WebDriver's own element lookup fails with a stale element when the match
 * is removed between finding it and handing it over.
 */
export async function waitForGone(browser: WebdriverIO.Browser, selector: string, what = `${selector} is still there`): Promise<void> {
  await browser.waitUntil(async () => browser.execute((s: string) => document.querySelector(s) === null, selector), { timeoutMsg: what });
}
