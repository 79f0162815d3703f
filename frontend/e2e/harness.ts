// Starts Mathloom under WebKitWebDriver with a fresh home and XDG folders,
// and hands the test a WebdriverIO browser bound to the app's window.
//
//   const app = await launchApp();                       // empty data folder
//   const app = await launchApp({ prepare: (dirs) => ...  // preset data
//   ...
//   await app.close();

import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { inject } from 'vitest';
import { remote } from 'webdriverio';
import { stopProcess } from './display';

/** The executable under test: MATHLOOM_BINARY, else the repository's build. */
export const appBinary = resolve(process.env.MATHLOOM_BINARY ?? join(__dirname, '..', '..', 'build', 'mathloom'));

/** Generous: a 2-core CI machine starting WebKit under Xvfb is slow. */
export const LAUNCH_TIMEOUT_MS = 60_000;
export const WAIT_TIMEOUT_MS = 20_000;

export interface AppDirs {
  home: string;
  config: string; // XDG_CONFIG_HOME; the data folder is config/Mathloom
  cache: string;
  data: string;
  runtime: string;
  /** The application data folder. */
  appData: string;
}

export interface LaunchOptions {
  /** Runs before the app starts: write a library, preferences, ... into the folders. */
  prepare?: (dirs: AppDirs) => void | Promise<void>;
  /** Extra environment for the app (MATHLOOM_UPDATE_URL, ...). */
  env?: Record<string, string>;
  /** The folders of an earlier run closed with keepDirs: a restart of the app. */
  dirs?: AppDirs;
}

export interface RunningApp {
  browser: WebdriverIO.Browser;
  dirs: AppDirs;
  /** The app's full environment, to start more processes as the same user. */
  env: NodeJS.ProcessEnv;
  /** Calls a bound operation through the page's own bridge and answers its result. */
  call<T = unknown>(name: string, ...args: unknown[]): Promise<T>;
  /** Makes several calls at once from the page; answers in the same order. */
  callAll(calls: [string, ...unknown[]][]): Promise<unknown[]>;
  /** Ends the app; its folders are removed unless kept for a restart. */
  close(options?: { keepDirs?: boolean }): Promise<void>;
}

/** The folders of a home the app is started in, created (the home itself must exist). */
export function homeDirs(home: string): AppDirs {
  const dirs: AppDirs = {
    home,
    config: join(home, '.config'),
    cache: join(home, '.cache'),
    data: join(home, '.local', 'share'),
    runtime: join(home, 'runtime'),
    appData: join(home, '.config', 'Mathloom'),
  };
  for (const dir of [dirs.config, dirs.cache, dirs.data]) mkdirSync(dir, { recursive: true });
  mkdirSync(dirs.runtime, { mode: 0o700 });
  return dirs;
}

function makeDirs(): AppDirs {
  return homeDirs(mkdtempSync(join(tmpdir(), 'mathloom-e2e-')));
}

export function freePort(): Promise<number> {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.unref();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      const port = typeof address === 'object' && address ? address.port : 0;
      server.close(() => resolvePort(port));
    });
  });
}

export async function waitForDriver(port: number, driver: ChildProcess): Promise<void> {
  const deadline = Date.now() + LAUNCH_TIMEOUT_MS;
  while (Date.now() < deadline) {
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver exited with status ${driver.exitCode}`);
    try {
      const response = await fetch(`http://127.0.0.1:${port}/status`);
      if (response.ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('WebKitWebDriver did not come up');
}

export async function launchApp(options: LaunchOptions = {}): Promise<RunningApp> {
  const dirs = options.dirs ?? makeDirs();
  await options.prepare?.(dirs);
  const env: NodeJS.ProcessEnv = {
    PATH: process.env.PATH,
    LANG: 'C.UTF-8',
    ...inject('desktopEnv'),
    HOME: dirs.home,
    XDG_CONFIG_HOME: dirs.config,
    XDG_CACHE_HOME: dirs.cache,
    XDG_DATA_HOME: dirs.data,
    XDG_RUNTIME_DIR: dirs.runtime,
    TMPDIR: dirs.home,
    // Software rendering: Xvfb has no GPU, and a CI sandbox may have no /dev/dri.
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    LIBGL_ALWAYS_SOFTWARE: '1',
    // Error reports go to a closed local port unless a test starts an endpoint.
    MATHLOOM_API_BASE: 'http://127.0.0.1:9',
    // The update manifest too, unless a test starts its own host (updateServer.ts).
    MATHLOOM_UPDATE_URL: 'http://127.0.0.1:9/updates/latest.json',
    ...options.env,
  };

  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let driverLog = '';
  driver.stderr?.on('data', (chunk: Buffer) => (driverLog += chunk.toString()));
  const cleanUp = async (keepDirs = false) => {
    await stopProcess(driver);
    if (!keepDirs) rmSync(dirs.home, { recursive: true, force: true });
  };

  let browser: WebdriverIO.Browser;
  // Calls run concurrently inside the page; answers travel back as JSON text
  // because WebDriver clients read an object with an "error" key as a failure.
  const callAll = async (calls: [string, ...unknown[]][]): Promise<unknown[]> => {
    const text = await browser.executeAsync(
      (list: [string, ...unknown[]][], done: (answers: string) => void) => {
        const bridge = (window as unknown as { mathloomBridge?: { call(n: string, a: unknown[]): Promise<unknown> } })
          .mathloomBridge;
        const one = ([op, ...opArgs]: [string, ...unknown[]]) =>
          bridge ? bridge.call(op, opArgs) : Promise.reject(new Error('no bridge on this page'));
        Promise.all(list.map((c) => one(c).catch((error: unknown) => ({ rejected: String(error) })))).then((answers) =>
          done(JSON.stringify(answers)),
        );
      },
      calls,
    );
    return JSON.parse(text) as unknown[];
  };
  try {
    await waitForDriver(port, driver);
    browser = await remote({
      hostname: '127.0.0.1',
      port,
      path: '/',
      logLevel: 'warn',
      connectionRetryTimeout: LAUNCH_TIMEOUT_MS,
      connectionRetryCount: 0,
      waitforTimeout: WAIT_TIMEOUT_MS,
      capabilities: {
        'webkitgtk:browserOptions': { binary: appBinary, args: ['--automation'] },
      } as WebdriverIO.Capabilities,
    });
    // The session may begin while the page is still running its script;
    // tests start once the interface has installed its bridge.
    await browser.waitUntil(() => browser.execute(() => 'mathloomBridge' in window), {
      timeout: LAUNCH_TIMEOUT_MS,
      timeoutMsg: 'the app page never installed its bridge',
    });
  } catch (error) {
    await cleanUp();
    throw new Error(`Could not start Mathloom under WebKitWebDriver: ${String(error)}\n${driverLog}`);
  }

  return {
    browser,
    dirs,
    env,
    async call<T>(name: string, ...args: unknown[]) {
      const [answer] = await callAll([[name, ...args]]);
      return answer as T;
    },
    callAll,
    async close(closeOptions = {}) {
      try {
        await browser.deleteSession();
      } catch {
        // the app may already be gone
      }
      await cleanUp(closeOptions.keepDirs);
    },
  };
}

/** Runs the executable once more as the same user; answers its exit status (null on timeout). */
export function runAppOnce(app: RunningApp, args: string[] = [], timeoutMs = WAIT_TIMEOUT_MS) {
  const result = spawnSync(appBinary, args, { env: app.env, timeout: timeoutMs, encoding: 'utf8' });
  return { status: result.status, stdout: result.stdout, stderr: result.stderr };
}

/** The answer of the headless command `mathloom call`, as the same user. */
export function headlessCall(app: RunningApp, name: string, args: unknown[] = []): unknown {
  const run = runAppOnce(app, ['call', name, JSON.stringify(args)]);
  if (run.status !== 0) throw new Error(`mathloom call ${name} failed: ${run.stderr}`);
  return JSON.parse(run.stdout);
}
