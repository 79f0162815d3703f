// Serves a test page of the interface from the dev server and opens it in
// WebKitGTK's MiniBrowser under WebKitWebDriver, on the suite's private
// display. For pages not reachable from the app's own routes.
//
//   const page = await openDevPage();
//   await page.browser.url(page.url('e2e/pages/richtext.html'));
//   ...
//   await page.close();

import { spawn } from 'node:child_process';
import { createServer as createNetServer } from 'node:net';
import { resolve } from 'node:path';
import { createServer } from 'vite';
import { inject } from 'vitest';
import { remote } from 'webdriverio';
import { stopProcess } from './display';
import { LAUNCH_TIMEOUT_MS } from './harness';

const MINIBROWSER = process.env.MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const frontendRoot = resolve(__dirname, '..');

export interface DevPage {
  browser: WebdriverIO.Browser;
  /** The dev server's address of a file below the interface folder. */
  url(path: string): string;
  close(): Promise<void>;
}

function freePort(): Promise<number> {
  return new Promise((resolvePort, reject) => {
    const server = createNetServer();
    server.unref();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      const port = typeof address === 'object' && address ? address.port : 0;
      server.close(() => resolvePort(port));
    });
  });
}

async function waitForDriver(port: number): Promise<void> {
  const deadline = Date.now() + LAUNCH_TIMEOUT_MS;
  while (Date.now() < deadline) {
    try {
      if ((await fetch(`http://127.0.0.1:${port}/status`)).ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('WebKitWebDriver did not come up');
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
    await waitForDriver(driverPort);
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
