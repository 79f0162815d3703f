// A large library written straight into the test's folders before the app
// starts: one real note document made by the backend, copied for every entry,
// and an index listing them all. Creating ten thousand notes one operation at
// a time would rewrite the index ten thousand times.

import { randomUUID } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import type { AppDirs } from './harness';
import { headless } from './libraryFixture';

export interface LargeLibraryOptions {
  notes: number;
  folders?: number;
  /** The note's name; by default "Note 00042". */
  noteName?: (index: number) => string;
}

const FORMULAS = [
  '$\\int_0^1 x^2\\,dx = \\frac{1}{3}$',
  '$\\sum_{k=1}^{n} k = \\frac{n(n+1)}{2}$',
  '$$e^{i\\pi} + 1 = 0$$',
  '$\\lim_{x\\to 0} \\frac{\\sin x}{x} = 1$',
];
// A small inline image, as previews copied whole from a note's first block carry.
const IMAGE =
  '<img alt="figure" src="data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==">';
const PROSE = 'Let the sequence be bounded and monotone; then it converges, and its limit is the supremum of its terms. ';

/** A preview as notes carry them: up to 1,500 bytes, every other one with formulas, every tenth with an image. */
export function realisticPreview(index: number): string {
  const parts = [`<h2>Section ${index}</h2>`];
  let paragraph = 0;
  while (parts.join('').length < 1300) {
    const formula = index % 2 === 0 ? ` ${FORMULAS[(index + paragraph) % FORMULAS.length]} ` : ' ';
    parts.push(`<p>${PROSE.slice(0, 60 + ((index * 7 + paragraph * 13) % 40))}${formula}</p>`);
    paragraph++;
  }
  if (index % 10 === 3) parts.push(IMAGE);
  return parts.join('').slice(0, 1500).replace(/<[^>]*$/, '');
}

/** Writes the library; answers the folders' and notes' ids in index order. */
export function writeLargeLibrary(dirs: AppDirs, options: LargeLibraryOptions): { folderIds: string[]; noteIds: string[] } {
  const made = headless<{ fileId: string; path: string }>(dirs, 'CreateFile', ['Template', null]);
  const libraryFile = join(dirs.appData, 'library.json');
  const template = JSON.parse(readFileSync(libraryFile, 'utf8')).files[0];
  const filesDir = dirname(made.path);
  mkdirSync(filesDir, { recursive: true });
  const folders = Array.from({ length: options.folders ?? 0 }, (_, i) => ({
    id: randomUUID(),
    name: `Folder ${String(i).padStart(4, '0')}`,
    parentId: null,
    updatedAt: '2026-01-01T00:00:00Z',
  }));
  const files = Array.from({ length: options.notes }, (_, i) => {
    const id = randomUUID();
    const path = join(filesDir, `${id}.mathloom`);
    copyFileSync(made.path, path);
    return {
      ...template,
      id,
      name: options.noteName?.(i) ?? `Note ${String(i).padStart(5, '0')}`,
      path,
      folderId: null,
      addedAt: `2026-01-01T${String(Math.floor(i / 3600) % 24).padStart(2, '0')}:${String(Math.floor(i / 60) % 60).padStart(2, '0')}:${String(i % 60).padStart(2, '0')}Z`,
      lastOpenedAt: '',
      preview: realisticPreview(i),
    };
  });
  writeFileSync(libraryFile, JSON.stringify({ folders, files }, null, 2));
  return { folderIds: folders.map((f) => f.id), noteIds: files.map((f) => f.id) };
}
