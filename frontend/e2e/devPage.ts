// Serves a test page of the interface from the dev server and opens it in
// WebKitGTK's MiniBrowser under WebKitWebDriver, on the suite's private
// display. For pages not reachable from the app's own routes.
//
//   const page = await openDevPage();
//   await page.browser.url(page.url('e2e/pages/richtext.html'));
//   ...
//   await page.close();

import { spawn } from 'node:child_process';
import { resolve } from 'node:path';
import { createServer } from 'vite';
import { inject } from 'vitest';
import { remote } from 'webdriverio';
import { stopProcess } from './display';
import { freePort, LAUNCH_TIMEOUT_MS, waitForDriver } from './harness';

const MINIBROWSER = process.env.MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const frontendRoot = resolve(__dirname, '..');

export interface DevPage {
  browser: WebdriverIO.Browser;
  /** The dev server's address of a file below the interface folder. */
  url(path: string): string;
  close(): Promise<void>;
}

export async function openDevPage(): Promise<DevPage> {
  const vitePort = await freePort();
  const vite = await createServer({ root: frontendRoot, logLevel: 'error', server: { host: '127.0.0.1', port: vitePort, strictPort: true } });
  await vite.listen();
  const driverPort = await freePort();
  const env = {
    ...process.env,
    ...inject('desktopEnv'),
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    LIBGL_ALWAYS_SOFTWARE: '1',
  };
  const driver = spawn('WebKitWebDriver', [`--port=${driverPort}`], { env, stdio: 'ignore' });
  try {
    await waitForDriver(driverPort, driver);
    const browser = await remote({
      hostname: '127.0.0.1',
      port: driverPort,
      path: '/',
      logLevel: 'warn',
      connectionRetryTimeout: LAUNCH_TIMEOUT_MS,
      capabilities: { 'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] } } as WebdriverIO.Capabilities,
    });
    return {
      browser,
      url: (path) => `http://127.0.0.1:${vitePort}/${path}`,
      async close() {
        await browser.deleteSession().catch(() => {});
        await stopProcess(driver);
        await vite.close();
      },
    };
  } catch (error) {
    await stopProcess(driver);
    await vite.close();
    throw error;
  }
}
