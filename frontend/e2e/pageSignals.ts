// Positive signals from the page for tests that must show that something did
// NOT happen: each resolves only after the event in question would have come.

/**
 * Resolves once a broken image requested now has reported its error. Images
 * already on the page that point at a missing file have failed by then, so
 * an error handler kept on one of them would already have run.
 */
export async function brokenImageReported(browser: WebdriverIO.Browser): Promise<void> {
  const failed = await browser.executeAsync((done: (failed: boolean) => void) => {
    const image = new Image();
    image.onerror = () => done(true);
    image.onload = () => done(false);
    image.src = 'x';
  });
  if (!failed) throw new Error('the control image loaded, so it tells nothing about broken images');
}

/**
 * Resolves after the page has drawn its next frame and run the task after
 * it: whatever an event handler or an answered bridge call set going by
 * promises or state updates has happened by then.
 */
export async function pageSettled(browser: WebdriverIO.Browser): Promise<void> {
  await browser.executeAsync((done: () => void) => requestAnimationFrame(() => setTimeout(done, 0)));
}
