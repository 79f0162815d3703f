// Starts the interface's dev server and a WebKit browser under WebKitWebDriver
// for end-to-end tests. Needs a display: run under xvfb-run.
import { spawn } from 'node:child_process';
import { createServer as createNetServer } from 'node:net';
import { fileURLToPath } from 'node:url';
import { createServer } from 'vite';
import { remote } from 'webdriverio';

const frontendRoot = fileURLToPath(new URL('../..', import.meta.url));
const MINIBROWSER = process.env.MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createNetServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

async function waitForDriver(port) {
  for (let i = 0; i < 100; i++) {
    try {
      const answer = await fetch(`http://127.0.0.1:${port}/status`);
      if (answer.ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('WebKitWebDriver did not start');
}

export async function startSession() {
  const vite = await createServer({ root: frontendRoot, logLevel: 'error', server: { host: '127.0.0.1', port: await freePort(), strictPort: true } });
  await vite.listen();
  const base = `http://127.0.0.1:${vite.config.server.port}`;
  const driverPort = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${driverPort}`], { stdio: 'ignore' });
  await waitForDriver(driverPort);
  const browser = await remote({
    hostname: '127.0.0.1',
    port: driverPort,
    logLevel: 'error',
    capabilities: {
      'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
    },
  });
  return {
    browser,
    base,
    async stop() {
      await browser.deleteSession().catch(() => {});
      driver.kill();
      await vite.close();
    },
  };
}
