// A fake default program for the end-to-end tests: a desktop entry in the
// test's XDG data folder, made the default for HTML and PDF through the
// test's mimeapps.list, that records each file it is asked to open.

import { chmodSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { AppDirs } from './harness';

/** Installs the program; answers the file where it records the opened paths, one a line. */
export function installFakeDefaultApp(dirs: AppDirs): string {
  const record = join(dirs.home, 'opened.txt');
  const script = join(dirs.home, 'fake-browser.sh');
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${record}'\n`);
  chmodSync(script, 0o755);
  const applications = join(dirs.data, 'applications');
  mkdirSync(applications, { recursive: true });
  writeFileSync(
    join(applications, 'mathloom-fake-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Fake Browser\nExec=${script} %f\nMimeType=text/html;application/pdf;\nNoDisplay=true\n`,
  );
  writeFileSync(
    join(dirs.config, 'mimeapps.list'),
    '[Default Applications]\ntext/html=mathloom-fake-browser.desktop\napplication/pdf=mathloom-fake-browser.desktop\n',
  );
  return record;
}
