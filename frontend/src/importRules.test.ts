// @vitest-environment node
import { readdirSync, readFileSync } from 'node:fs';
import { join, relative, sep } from 'node:path';
import { describe, expect, it } from 'vitest';
import { importRuleViolations, type SourceFile } from './testing/importRules';

function sources(dir: string, root = dir): SourceFile[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return sources(path, root);
    if (!/\.tsx?$/.test(entry.name)) return [];
    return [{ path: relative(root, path).split(sep).join('/'), text: readFileSync(path, 'utf8') }];
  });
}

const file = (path: string, ...imports: string[]): SourceFile => ({ path, text: imports.join('\n') });

describe('the import rules', () => {
  it('hold for the interface', () => {
    const files = sources(__dirname);
    expect(files.length).toBeGreaterThan(50); // the walk found the tree
    expect(importRuleViolations(files)).toEqual([]);
  });

  it.each([
    [
      'an area importing app/',
      [file('dashboard/Page.tsx', "import { AppProviders } from '../app/AppProviders';"), file('app/AppProviders.tsx')],
      'dashboard/Page.tsx -> app/AppProviders.tsx: only main.tsx imports app/',
    ],
    [
      'the model importing a context',
      [file('editor/model/types.ts', "import type { X } from '../context/EditorContext';"), file('editor/context/EditorContext.tsx')],
      'editor/model/types.ts -> editor/context/EditorContext.tsx: editor/model imports only editor/model and no React',
    ],
    [
      'the model importing React',
      [file('editor/model/store.ts', "import { useState } from 'react';")],
      'editor/model/store.ts -> react: editor/model imports only editor/model and no React',
    ],
    [
      'a page calling the transport',
      [file('dashboard/Page.tsx', "import { callBackend } from '../bridge/transport';"), file('bridge/transport.ts')],
      'dashboard/Page.tsx -> bridge/transport.ts: only the bridge module calls the backend',
    ],
    [
      'a product page importing a test page',
      [file('dashboard/Page.tsx', "const P = lazy(() => import('../testPages/TestPages'));"), file('testPages/TestPages.tsx')],
      'dashboard/Page.tsx -> testPages/TestPages.tsx: test pages are reached only through the route table',
    ],
    [
      'a cycle',
      [file('a/one.ts', "export { b } from './two';"), file('a/two.ts', "import { a } from './one';")],
      'a/one.ts -> a/two.ts -> a/one.ts: import cycle',
    ],
  ])('catch %s', (_, files, violation) => {
    expect(importRuleViolations(files)).toEqual([violation]);
  });

  it('let tests, rigs, main.tsx and type-only cycles through', () => {
    expect(
      importRuleViolations([
        file('main.tsx', "import { AppRoot } from './app/AppRoot';", "import { installShellBridge } from './bridge/webkitTransport';"),
        file('app/AppRoot.tsx'),
        file('bridge/webkitTransport.ts'),
        file('testing/rig.tsx', "import { AppProviders } from '../app/AppRoot';"),
        file('dashboard/Page.test.tsx', "import { AppRoot } from '../app/AppRoot';"),
        file('a/one.ts', "import type { B } from './two';"),
        file('a/two.ts', "import { a } from './one';"),
      ]),
    ).toEqual([]);
  });
});
