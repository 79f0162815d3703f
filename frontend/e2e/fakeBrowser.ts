// Installs the stand-in browser (fake-browser.mjs) into a test's XDG folders
// as the default application for http and https addresses, and tells the
// test build to really launch what the page asks the browser to open.

import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { appBinary, type AppDirs } from './harness';

export const FAKE_BROWSER_ENV = { MATHLOOM_TEST_LAUNCH_BROWSER: '1' };

export function installFakeBrowser(dirs: AppDirs): void {
  const applications = join(dirs.data, 'applications');
  mkdirSync(applications, { recursive: true });
  const quote = (text: string) => `"${text.replace(/[\\"`$]/g, (c) => `\\\\${c}`)}"`;
  const exec = [process.execPath, join(__dirname, 'fake-browser.mjs'), appBinary].map(quote).join(' ');
  writeFileSync(
    join(applications, 'fake-browser.desktop'),
    [
      '[Desktop Entry]',
      'Type=Application',
      'Name=Fake Browser',
      `Exec=${exec} %u`,
      'MimeType=x-scheme-handler/http;x-scheme-handler/https;',
      'NoDisplay=true',
      '',
    ].join('\n'),
  );
  // The app's own xdg-mime call at start-up adds its line to this file.
  writeFileSync(
    join(dirs.config, 'mimeapps.list'),
    ['[Default Applications]', 'x-scheme-handler/http=fake-browser.desktop', 'x-scheme-handler/https=fake-browser.desktop', ''].join(
      '\n',
    ),
  );
}
