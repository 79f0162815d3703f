// The refresh fetches the next notes' two sides while it decides one: the
// decisions still come in the cloud list's order, whatever order the answers
// arrive in, and a failure ends the refresh at its own note.

import { describe, expect, it } from 'vitest';
import { memoryBaselines } from './baselines';
import type { CloudCopy } from './cloudApi';
import { fingerprint } from './fingerprint';
import { agreedBaseline } from './refreshDecision';
import { downloadFailed, runRefresh, type LocalNote, type RefreshDeps } from './refreshRun';

const COUNT = 20;
const id = (i: number) => `00000000-0000-4000-8000-${String(i).padStart(12, '0')}`;
const content = (text: string): LocalNote => ({ blocks: [{ id: 1, type: 'paragraph', content: text }], settings: {} });

/**
 * Twenty notes agreed on "old"; even ones changed in the cloud (pulled), odd
 * ones changed here (pushed). Later notes answer sooner. `broken` fails the
 * download of one note; `unreadable` makes one note unreadable here.
 */
function world({ broken = -1, unreadable = -1 } = {}) {
  const baselines = memoryBaselines();
  const acted: string[] = [];
  const agreed = fingerprint(content('old').blocks, content('old').settings);
  for (let i = 0; i < COUNT; i++) baselines.set(id(i), agreedBaseline(agreed, 'v1'));
  const later = (i: number) => new Promise((resolve) => setTimeout(resolve, (COUNT - i) % 7));
  const deps: RefreshDeps = {
    api: {
      listSync: async () => ({ notes: Array.from({ length: COUNT }, (_, i) => ({ noteId: id(i), name: `Note ${i}`, updatedAt: 'v2' })) }),
      downloadNote: async (noteId) => {
        const i = Number(noteId.slice(-12));
        await later(i);
        if (i === broken) throw new Error('Request failed (503)');
        return content(i % 2 === 0 ? 'cloud' : 'old') as CloudCopy;
      },
      syncNote: async (noteId) => {
        acted.push(`push ${Number(noteId.slice(-12))}`);
        return { updatedAt: 'v3' };
      },
    },
    baselines,
    listFiles: async () => Array.from({ length: COUNT }, (_, i) => ({ id: id(i), name: `Note ${i}`, folderId: null })),
    readNote: async (file) => {
      const i = Number(file.id.slice(-12));
      await later(i);
      return i === unreadable ? null : content(i % 2 === 0 ? 'old' : 'here');
    },
    pull: async (note) => {
      acted.push(`pull ${Number(note.noteId.slice(-12))}`);
      return true;
    },
    keepCopy: async () => {},
    choose: async () => null,
  };
  return { deps, acted };
}

const actions = (from: number, to: number) => Array.from({ length: to - from }, (_, k) => `${(from + k) % 2 === 0 ? 'pull' : 'push'} ${from + k}`);

describe('a refresh', () => {
  it('decides every note in the order of the cloud list, whatever order the answers come in', async () => {
    const { deps, acted } = world();
    await runRefresh(deps);
    expect(acted).toEqual(actions(0, COUNT));
  });

  it('ends at a failed download: the notes before it are settled, none after it', async () => {
    const { deps, acted } = world({ broken: 11 });
    await expect(runRefresh(deps)).rejects.toThrow('Request failed (503)');
    expect(acted).toEqual(actions(0, 11));
  });

  it('leaves a note it cannot read here, even when its download fails too, and goes on', async () => {
    const { deps, acted } = world({ broken: 4, unreadable: 4 });
    await runRefresh(deps);
    expect(acted).toEqual(actions(0, COUNT).filter((action) => action !== 'pull 4'));
  });

  it('fails with the note name when the cloud copy has no blocks', async () => {
    const { deps } = world();
    const download = deps.api.downloadNote;
    deps.api.downloadNote = async (noteId) => (noteId === id(3) ? ({ blocks: 'none' } as CloudCopy) : download(noteId));
    await expect(runRefresh(deps)).rejects.toThrow(downloadFailed('Note 3'));
  });
});
