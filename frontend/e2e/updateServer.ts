// A stand-in for the update host on 127.0.0.1: serves a manifest and
// installers signed with a key made for the test run, with or without a
// declared length, slowly, or damaged. Tests point the app at it with
// MATHLOOM_UPDATE_URL and MATHLOOM_UPDATE_PUBLIC_KEY (test builds only).

import { createHash, generateKeyPairSync, sign, type KeyObject } from 'node:crypto';
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';

export interface ServedInstaller {
  /** The bytes the manifest's digest and size describe. */
  body: Buffer;
  /** What the host actually sends, when it differs (a damaged download). */
  sent?: Buffer;
  declareLength?: boolean;
  /** Bytes per 40 ms tick; all at once when unset. */
  bytesPerTick?: number;
}

export interface ReleaseOptions {
  version: string;
  installer: ServedInstaller;
  notes?: string[];
  mandatory?: boolean;
  /** Changes applied to the manifest after it was signed. */
  tamper?: Record<string, unknown>;
}

export interface UpdateServer {
  manifestUrl: string;
  publicKey: string;
  /** Environment for launchApp: the host, the key, and self-update allowed. */
  env: Record<string, string>;
  publish(release: ReleaseOptions): Record<string, unknown>;
  close(): Promise<void>;
}

function publicKeyBase64(key: KeyObject): string {
  const der = key.export({ format: 'der', type: 'spki' });
  return der.subarray(der.length - 32).toString('base64');
}

export async function startUpdateServer(): Promise<UpdateServer> {
  const { publicKey, privateKey } = generateKeyPairSync('ed25519');
  let manifest: Record<string, unknown> = {};
  const installers = new Map<string, ServedInstaller>();

  const server = createServer((request, response) => {
    if (request.url === '/latest.json') {
      response.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(manifest));
      return;
    }
    const installer = installers.get(request.url ?? '');
    if (!installer) {
      response.writeHead(404).end('not here');
      return;
    }
    const bytes = installer.sent ?? installer.body;
    const headers: Record<string, string> = { 'Content-Type': 'application/octet-stream' };
    if (installer.declareLength !== false) headers['Content-Length'] = String(bytes.length);
    response.writeHead(200, headers);
    if (!installer.bytesPerTick) {
      response.end(bytes);
      return;
    }
    let at = 0;
    const tick = setInterval(() => {
      if (response.destroyed) return clearInterval(tick);
      response.write(bytes.subarray(at, at + installer.bytesPerTick!));
      at += installer.bytesPerTick!;
      if (at >= bytes.length) {
        clearInterval(tick);
        response.end();
      }
    }, 40);
    response.on('close', () => clearInterval(tick));
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  const key = publicKeyBase64(publicKey);

  return {
    manifestUrl: `${base}/latest.json`,
    publicKey: key,
    env: { MATHLOOM_UPDATE_URL: `${base}/latest.json`, MATHLOOM_UPDATE_PUBLIC_KEY: key, MATHLOOM_ALLOW_SELF_UPDATE: '1' },
    publish({ version, installer, notes = [], mandatory = false, tamper = {} }) {
      const path = `/MathloomSetup-${version}.run`;
      installers.set(path, installer);
      const installerUrl = `${base}${path}`;
      const sha256 = createHash('sha256').update(installer.body).digest('hex');
      const sig = sign(null, Buffer.from(`${version}|${sha256}|${installerUrl}`), privateKey).toString('base64');
      manifest = { version, installerUrl, sha256, sig, size: installer.body.length, payload: 'run', notes, mandatory, ...tamper };
      return manifest;
    },
    close() {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(() => resolve()));
    },
  };
}

/**
 * A stand-in installer: a shell script that records its arguments in
 * `record`, then waits until the running app has let go of its
 * single-instance lock and records that too. `padTo` pads it (after its
 * `exit`) to a size worth watching download.
 */
export function recordingInstaller(record: string, runtimeDir: string, padTo = 0): Buffer {
  const script = [
    '#!/bin/sh',
    `echo "$@" > '${record}.args'`,
    `flock -w 30 '${runtimeDir}/mathloom-notes-app.lock' true && echo released > '${record}.released'`,
    'exit 0',
    '',
  ].join('\n');
  const text = Buffer.from(script);
  return padTo > text.length ? Buffer.concat([text, Buffer.alloc(padTo - text.length, '#')]) : text;
}
