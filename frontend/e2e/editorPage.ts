// Shared steps of the editor page's end-to-end tests and benchmarks: notes
// written before the app starts, opening them, and reading them back.

import { readFileSync, writeFileSync } from 'node:fs';
import { type AppDirs, type RunningApp } from './harness';
import { headless } from './libraryFixture';

export { headless };

export interface NoteFile {
  fileId: string;
  path: string;
}

/** A library note holding `blocks` (written as the document file itself, which may be large). */
export function writeNote(dirs: AppDirs, name: string, blocks: unknown[] | null = null, settings?: Record<string, unknown>): NoteFile {
  const created = headless<NoteFile & { success: boolean }>(dirs, 'CreateFile', [name, null]);
  if (blocks !== null) {
    // Written into the created document directly: a large note does not fit on a command line.
    const document = JSON.parse(readFileSync(created.path, 'utf8'));
    document.blocks = blocks;
    if (settings) document.settings = settings;
    writeFileSync(created.path, JSON.stringify(document));
  }
  return { fileId: created.fileId, path: created.path };
}

/** Goes to a note's route and waits for its canvas (or for `until`). */
export async function openNoteRoute(browser: WebdriverIO.Browser, fileId: string, until = '.canvas .note-container'): Promise<void> {
  await browser.execute((hash: string) => {
    window.location.hash = hash;
  }, `#/note/${encodeURIComponent(fileId)}`);
  await browser.$(until).waitForExist();
}

export interface SavedNote {
  blocks: { id: number; type: string; content?: unknown; title?: string; children?: unknown[] | null; [key: string]: unknown }[];
  settings: { defaultFont: string; skin: string; customColors: Record<string, string> | null };
}

/** The note as its file holds it now. */
export async function readNote(app: RunningApp, path: string): Promise<SavedNote> {
  return app.call<SavedNote>('OpenFile', path);
}
