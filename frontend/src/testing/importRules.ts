// The interface's import rules, checked over the source files by
// src/importRules.test.ts so that the structure stays as ARCHITECTURE.md
// describes it. Paths are relative to src/, with "/" separators.

export interface SourceFile {
  path: string;
  text: string;
}

interface Import {
  from: string;
  /** A source path under src/ for relative imports, else the package name. */
  to: string;
  local: boolean;
  /** `import type` / `export type`: gone at run time. */
  typeOnly: boolean;
}

const IMPORT = /(?:^|\n)\s*(import|export)\s+(type\s+)?(?:[^'";]*?\sfrom\s+)?['"]([^'"]+)['"]|\bimport\(\s*['"]([^'"]+)['"]\s*\)/g;
const EXTENSIONS = ['', '.ts', '.tsx', '/index.ts', '/index.tsx'];
const REACT_PACKAGES = /^(react|react-dom|@lexical\/react)(\/|$)/;

/** Test files, benchmarks and test rigs may reach anywhere. */
export const isTestOnly = (path: string) =>
  /\.(test|bench)\.tsx?$/.test(path) || path.endsWith('.test-util.ts') || path.startsWith('testing/') || path.includes('/testing/');

const under = (path: string, folder: string) => path.startsWith(`${folder}/`);

function resolve(from: string, specifier: string, known: Set<string>): string {
  const parts = from.split('/').slice(0, -1);
  for (const part of specifier.split('/')) {
    if (part === '..') parts.pop();
    else if (part !== '.') parts.push(part);
  }
  const base = parts.join('/');
  return EXTENSIONS.map((ext) => base + ext).find((candidate) => known.has(candidate)) ?? base;
}

export function importsOf(files: readonly SourceFile[]): Import[] {
  const known = new Set(files.map((f) => f.path));
  const found: Import[] = [];
  for (const file of files) {
    for (const match of file.text.matchAll(IMPORT)) {
      const specifier = match[3] ?? match[4];
      const local = specifier.startsWith('.');
      found.push({
        from: file.path,
        to: local ? resolve(file.path, specifier, known) : specifier,
        local,
        typeOnly: match[2] !== undefined,
      });
    }
  }
  return found;
}

/** Every broken rule, as "<file> -> <import>: <rule>". */
export function importRuleViolations(files: readonly SourceFile[]): string[] {
  const imports = importsOf(files).filter((i) => !isTestOnly(i.from));
  const broken: string[] = [];
  const report = (i: Import, rule: string) => broken.push(`${i.from} -> ${i.to}: ${rule}`);

  for (const i of imports) {
    if (i.local && under(i.to, 'app') && !under(i.from, 'app') && i.from !== 'main.tsx') {
      report(i, 'only main.tsx imports app/');
    }
    // The model is plain data and functions; React, the contexts and the rest of the interface sit above it.
    if (under(i.from, 'editor/model') && (i.local ? !under(i.to, 'editor/model') : REACT_PACKAGES.test(i.to))) {
      report(i, 'editor/model imports only editor/model and no React');
    }
    if (i.local && /^bridge\/(webkitTransport|transport)\.ts$/.test(i.to) && !under(i.from, 'bridge') && i.from !== 'main.tsx') {
      report(i, 'only the bridge module calls the backend');
    }
    if (i.local && under(i.to, 'testPages') && !under(i.from, 'testPages') && i.from !== 'app/routes.tsx') {
      report(i, 'test pages are reached only through the route table');
    }
  }

  // No cycles among the modules the application runs.
  const graph = new Map<string, string[]>();
  for (const i of imports) {
    if (i.local && !i.typeOnly) graph.set(i.from, [...(graph.get(i.from) ?? []), i.to]);
  }
  const state = new Map<string, 'open' | 'done'>();
  const visit = (node: string, path: string[]) => {
    if (state.get(node) === 'done') return;
    if (state.get(node) === 'open') {
      broken.push(`${[...path.slice(path.indexOf(node)), node].join(' -> ')}: import cycle`);
      return;
    }
    state.set(node, 'open');
    for (const next of graph.get(node) ?? []) visit(next, [...path, node]);
    state.set(node, 'done');
  };
  for (const node of graph.keys()) visit(node, []);
  return broken;
}
