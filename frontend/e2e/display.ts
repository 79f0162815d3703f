// A private X display and D-Bus session for the whole end-to-end run, so the
// suite needs neither a desktop nor a running session bus.

import { spawn, type ChildProcess } from 'node:child_process';
import { once } from 'node:events';

export interface DesktopSession {
  env: { DISPLAY: string; DBUS_SESSION_BUS_ADDRESS: string };
  stop(): Promise<void>;
}

async function firstLine(child: ChildProcess, fd: 'stdout' | 3, what: string, timeoutMs: number): Promise<string> {
  const stream = fd === 'stdout' ? child.stdout : (child.stdio[3] as NodeJS.ReadableStream | null);
  if (!stream) throw new Error(`${what}: no output stream`);
  let text = '';
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${what} did not start within ${timeoutMs} ms`)), timeoutMs);
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${what} exited early with status ${code}`));
    });
    stream.on('data', (chunk: Buffer) => {
      text += chunk.toString();
      const end = text.indexOf('\n');
      if (end >= 0) {
        clearTimeout(timer);
        resolve(text.slice(0, end).trim());
      }
    });
  });
}

async function stopProcess(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = once(child, 'exit');
  child.kill('SIGTERM');
  const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
  await exited;
  clearTimeout(timer);
}

export async function startDesktopSession(): Promise<DesktopSession> {
  // -displayfd: Xvfb picks a free display number itself and reports it.
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const display = `:${await firstLine(xvfb, 3, 'Xvfb', 30_000)}`;
  const dbus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  let address: string;
  try {
    address = await firstLine(dbus, 'stdout', 'dbus-daemon', 30_000);
  } catch (error) {
    await stopProcess(xvfb);
    throw error;
  }
  return {
    env: { DISPLAY: display, DBUS_SESSION_BUS_ADDRESS: address },
    async stop() {
      await Promise.all([stopProcess(dbus), stopProcess(xvfb)]);
    },
  };
}

export { stopProcess };
