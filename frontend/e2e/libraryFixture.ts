// Writing a library before the app starts: operations run headlessly
// against the test's folders, and direct edits of library.json for what no
// operation can write.

import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { appBinary, type AppDirs } from './harness';

export interface LibraryEntry {
  id: string;
  name: string;
  path: string;
  folderId: string | null;
  preview: string;
}

/** Runs one backend operation headlessly against the folders, before the app starts. */
export function headless<T>(dirs: AppDirs, name: string, args: unknown[] = []): T {
  const env = {
    PATH: process.env.PATH,
    LANG: 'C.UTF-8',
    HOME: dirs.home,
    XDG_CONFIG_HOME: dirs.config,
    XDG_CACHE_HOME: dirs.cache,
    XDG_DATA_HOME: dirs.data,
    XDG_RUNTIME_DIR: dirs.runtime,
  };
  const run = spawnSync(appBinary, ['call', name, JSON.stringify(args)], { env, encoding: 'utf8', timeout: 20_000, maxBuffer: 1 << 30 });
  if (run.status !== 0) throw new Error(`mathloom call ${name} failed: ${run.stderr}`);
  return JSON.parse(run.stdout) as T;
}

/** Changes library.json directly, for what no operation can write (previews, missing documents). */
export function editLibrary(dirs: AppDirs, edit: (library: { folders: unknown[]; files: LibraryEntry[] }) => void) {
  const file = join(dirs.appData, 'library.json');
  const library = JSON.parse(readFileSync(file, 'utf8'));
  edit(library);
  writeFileSync(file, JSON.stringify(library, null, 2));
}
