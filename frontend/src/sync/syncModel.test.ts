// @vitest-environment node
// A model of two devices and the cloud: random sequences of saved edits,
// pushes after saving, refreshes with random answers to the conflict
// question, lost baselines, a cloud that rewrites its key order, and a
// download onto the second device. After every step no saved edit is lost
// unless the user chose to drop it in a conflict, and a refresh answered
// without "Cancel" settles: a second one finds nothing to do.

import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { memoryCloud, type MemoryCloud } from '../testing/memoryCloud';
import { memoryBaselines } from './baselines';
import { createCloudApi, type CloudApi } from './cloudApi';
import { pushAfterSave } from './editorPush';
import type { ConflictChoice } from './refreshDecision';
import { runRefresh, type RefreshDeps } from './refreshRun';

const NOTE_ID = '3f2a1c4e-5b6d-4e7f-8a9b-0c1d2e3f4a5b';
const SETTINGS = { defaultFont: 'serif', skin: 'formal', customColors: null };

/** A note's content is the list of edits it carries, in one paragraph. */
const blocksOf = (edits: string[]) => [{ id: 1, type: 'paragraph', content: edits.join(' '), children: null }];
const editsOf = (blocks: unknown): string[] => {
  const content = (blocks as { content?: unknown }[])[0]?.content;
  return typeof content === 'string' && content !== '' ? content.split(' ') : [];
};

interface Device {
  name: string;
  note: string[] | null;
  copies: string[][];
  baselines: ReturnType<typeof memoryBaselines>;
  api: CloudApi;
}

type Op =
  | { kind: 'edit'; device: 0 | 1; push: boolean }
  | { kind: 'refresh'; device: 0 | 1; answers: (ConflictChoice | null)[] }
  | { kind: 'loseBaselines'; device: 0 | 1 }
  | { kind: 'reorderCloud' }
  | { kind: 'download' };

const device = fc.constantFrom<0 | 1>(0, 1);
const op: fc.Arbitrary<Op> = fc.oneof(
  { weight: 4, arbitrary: fc.record({ kind: fc.constant('edit' as const), device, push: fc.boolean() }) },
  {
    weight: 3,
    arbitrary: fc.record({
      kind: fc.constant('refresh' as const),
      device,
      answers: fc.array(fc.constantFrom<ConflictChoice | null>('local', 'cloud', 'both', null), { maxLength: 3 }),
    }),
  },
  { weight: 1, arbitrary: fc.record({ kind: fc.constant('loseBaselines' as const), device }) },
  { weight: 1, arbitrary: fc.record({ kind: fc.constant('reorderCloud' as const) }) },
  { weight: 1, arbitrary: fc.record({ kind: fc.constant('download' as const) }) },
);

class World {
  cloud: MemoryCloud = memoryCloud();
  devices: Device[];
  edits: string[] = [];
  dropped = new Set<string>();
  nextEdit = 0;

  constructor() {
    this.devices = ['A', 'B'].map((name) => {
      const baselines = memoryBaselines();
      const api = createCloudApi({ baseUrl: 'http://cloud.test', accessToken: async () => 'token-1', baselines, fetch: this.cloud.fetch });
      return { name, note: null, copies: [], baselines, api };
    });
  }

  /** Device A creates the note and marks it for sync. */
  async start() {
    const a = this.devices[0];
    a.note = [];
    await a.api.syncNote(NOTE_ID, 'Notes', blocksOf(a.note), SETTINGS);
  }

  cloudEdits(): string[] | null {
    const stored = this.cloud.notes.get(NOTE_ID);
    return stored ? editsOf(stored.blocks) : null;
  }

  refreshDeps(d: Device, answers: (ConflictChoice | null)[], asked: { count: number; cancelled: number }): RefreshDeps {
    return {
      api: d.api,
      baselines: d.baselines,
      listFiles: async () => (d.note ? [{ id: NOTE_ID, name: 'Notes', folderId: null }] : []),
      readNote: async () => (d.note ? { blocks: blocksOf(d.note), settings: SETTINGS } : null),
      pull: async (_note, copy) => {
        d.note = editsOf(copy.blocks);
        return true;
      },
      keepCopy: async (_note, copy) => void d.copies.push(editsOf(copy.blocks)),
      choose: async ({ local, copy }) => {
        asked.count += 1;
        const answer = answers.shift() ?? null;
        if (answer === null) asked.cancelled += 1;
        // The user knowingly gives up the side they did not keep.
        const kept = answer === 'local' ? editsOf(local.blocks) : answer === 'cloud' ? editsOf(copy.blocks) : null;
        const given = answer === 'local' ? editsOf(copy.blocks) : answer === 'cloud' ? editsOf(local.blocks) : [];
        if (kept) for (const edit of given) if (!kept.includes(edit)) this.dropped.add(edit);
        return answer;
      },
    };
  }

  async refresh(d: Device, answers: (ConflictChoice | null)[]) {
    const asked = { count: 0, cancelled: 0 };
    await runRefresh(this.refreshDeps(d, [...answers], asked));
    return asked;
  }

  async run(step: Op) {
    switch (step.kind) {
      case 'edit': {
        const d = this.devices[step.device];
        if (!d.note) return;
        const edit = `e${this.nextEdit++}`;
        this.edits.push(edit);
        d.note = [...d.note, edit];
        // A failed push (offline) leaves the saved edit for a later refresh.
        if (step.push) {
          await pushAfterSave(
            { api: d.api, baselines: d.baselines, refresh: () => this.refresh(d, ['both']) },
            { id: NOTE_ID, name: 'Notes', blocks: blocksOf(d.note), settings: SETTINGS },
          );
        }
        return;
      }
      case 'refresh': {
        const d = this.devices[step.device];
        const first = await this.refresh(d, step.answers);
        if (first.cancelled > 0) return;
        const before = { note: d.note, copies: d.copies.length, cloud: this.cloud.notes.get(NOTE_ID)?.updatedAt };
        const second = await this.refresh(d, []);
        const after = { note: d.note, copies: d.copies.length, cloud: this.cloud.notes.get(NOTE_ID)?.updatedAt };
        if (second.count > 0 || JSON.stringify(after) !== JSON.stringify(before)) {
          expect({ asked: second.count, ...after }, 'a settled refresh changed something').toEqual({ asked: 0, ...before });
        }
        return;
      }
      case 'loseBaselines':
        this.devices[step.device].baselines.entries.clear();
        return;
      case 'reorderCloud':
        this.cloud.reorderKeys();
        return;
      case 'download': {
        const b = this.devices[1];
        const stored = this.cloud.notes.get(NOTE_ID);
        // Downloading writes no baseline; the next refresh records one.
        if (!b.note && stored) b.note = editsOf(stored.blocks);
        return;
      }
    }
  }

  checkNothingLost(history: Op[]) {
    const alive = new Set<string>([
      ...(this.cloudEdits() ?? []),
      ...this.devices.flatMap((d) => [...(d.note ?? []), ...d.copies.flat()]),
    ]);
    const lost = this.edits.filter((edit) => !alive.has(edit) && !this.dropped.has(edit));
    if (lost.length > 0) expect(lost, `edits lost unasked after ${JSON.stringify(history)}`).toEqual([]);
  }
}

describe('the sync model', () => {
  it('loses no saved edit unasked and settles after every refresh, over 10,000 random scenarios', async () => {
    const seed = Number(process.env.SYNC_MODEL_SEED ?? Date.now() % 2 ** 31);
    try {
      await fc.assert(
        fc.asyncProperty(fc.array(op, { minLength: 1, maxLength: 24 }), async (ops) => {
          const world = new World();
          await world.start();
          const history: Op[] = [];
          for (const step of ops) {
            history.push(step);
            await world.run(step);
            world.checkNothingLost(history);
          }
        }),
        { numRuns: 10_000, seed },
      );
    } catch (error) {
      throw new Error(`The sync model failed with seed ${seed} (rerun with SYNC_MODEL_SEED=${seed}):\n${String(error)}`);
    }
  }, 120_000);
});
