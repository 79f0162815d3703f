// Putting a rich-text field into edit mode with a double-click, as a user
// does. The driver sends the two clicks as separate pointer actions; on a
// loaded machine they can reach the view further apart than GTK's
// double-click time, and then no double-click exists to answer. The field
// is double-clicked again until it edits, within the usual wait.

import { WAIT_TIMEOUT_MS } from './harness';

export async function doubleClickToEdit(
  browser: WebdriverIO.Browser,
  field: string,
  editable: string,
  timeout = WAIT_TIMEOUT_MS,
): Promise<void> {
  const deadline = Date.now() + timeout;
  for (;;) {
    await browser.$(field).doubleClick();
    const left = deadline - Date.now();
    const edits = await browser
      .$(editable)
      .waitForExist({ timeout: Math.max(500, Math.min(3000, left)) })
      .then(() => true, () => false);
    if (edits) return;
    if (Date.now() >= deadline) throw new Error(`${field} never entered edit mode (no ${editable})`);
  }
}
