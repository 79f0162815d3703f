// @vitest-environment node
// A release build of the interface holds none of the pages and fixtures that
// exist for the end-to-end tests and benchmarks (src/testPages and the bench
// fixtures they use): it is built here the way `make build` builds it and
// searched for strings those pages carry.

import { execFile } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, describe, expect, it } from 'vitest';

const frontend = join(__dirname, '..', '..');
const read = (path: string) => readFileSync(join(frontend, path), 'utf8');

// Strings that only the test pages put into a bundle, with the source that carries each.
const MARKERS: [string, string][] = [
  ['rich-text-playground', 'src/testPages/RichTextPlayground.tsx'],
  ['playground-html', 'src/testPages/RichTextPlayground.tsx'],
  ['typesetBench', 'src/testPages/RichTextTestPage.tsx'],
  ['lorem ipsum', 'src/editor/bench/fixtures.ts'],
  ['/test/*', 'src/app/routes.tsx'],
];

const outDir = mkdtempSync(join(tmpdir(), 'mathloom-release-'));
afterAll(() => rmSync(outDir, { recursive: true, force: true }));

describe('the release bundle', () => {
  it.each(MARKERS)('the marker "%s" is still written in %s', (marker, source) => {
    expect(read(source)).toContain(marker);
  });

  it('holds none of the test pages', async () => {
    const env: NodeJS.ProcessEnv = { ...process.env, MATHLOOM_TEST_PAGES: 'OFF' };
    delete env.VITEST;
    await promisify(execFile)(
      process.execPath,
      [join(frontend, 'node_modules/vite/bin/vite.js'), 'build', '--outDir', outDir, '--emptyOutDir', '--logLevel', 'error'],
      { cwd: frontend, env },
    );
    const assets = join(outDir, 'assets');
    const scripts = readdirSync(assets).filter((name) => /\.(js|css)$/.test(name));
    expect(scripts.some((name) => name.endsWith('.js'))).toBe(true);
    const bundle = scripts.map((name) => readFileSync(join(assets, name), 'utf8')).join('\n');
    expect(bundle).toContain('Page not found'); // the search reads the real application
    expect(MARKERS.map(([marker]) => marker).filter((marker) => bundle.includes(marker))).toEqual([]);
  }, 240_000);
});
