// The stand-in system browser of the end-to-end tests, started by the
// desktop's default-application launch with the app's environment:
//   node fake-browser.mjs <mathloom executable> <address>
// It follows the address's redirects, on 127.0.0.1 only, and hands the
// "mathloom://" address they end in to a second instance of the app, as a
// real browser does with a registered scheme. Each step is appended to
// $HOME/fake-browser.log.

import { spawn } from 'node:child_process';
import { appendFileSync } from 'node:fs';
import { join } from 'node:path';

const [, , executable, address] = process.argv;
const log = (line) => appendFileSync(join(process.env.HOME ?? '.', 'fake-browser.log'), `${line}\n`);

async function main() {
  let current = address;
  for (let hop = 0; hop < 10; hop++) {
    if (current.startsWith('mathloom://')) {
      log('handing over to the app');
      const child = spawn(executable, [current], { stdio: 'ignore', detached: true });
      child.unref();
      return;
    }
    const url = new URL(current);
    if (url.hostname !== '127.0.0.1') {
      log(`refused a non-local address: ${url.origin}`);
      return;
    }
    log(`visit ${url.origin}${url.pathname}`);
    const response = await fetch(url, { redirect: 'manual' });
    const next = response.headers.get('location');
    if (!next) {
      log(`stopped at HTTP ${response.status}`);
      return;
    }
    current = new URL(next, url).href;
  }
  log('too many redirects');
}

main().catch((error) => log(`failed: ${error}`));
