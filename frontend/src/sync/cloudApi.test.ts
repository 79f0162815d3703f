import { beforeEach, describe, expect, it } from 'vitest';
import { memoryCloud, type MemoryCloud } from '../testing/memoryCloud';
import { memoryBaselines } from './baselines';
import { CloudError, cloudNotesOf, createCloudApi, NOT_SIGNED_IN } from './cloudApi';
import { fingerprint } from './fingerprint';

const ID = '0b6f3c1e-2d4a-4b5c-9d8e-7f6a5b4c3d2e';
const SETTINGS = { defaultFont: '', skin: '', customColors: null };

let cloud: MemoryCloud;
let baselines: ReturnType<typeof memoryBaselines>;
let token: string | null;
const api = () => createCloudApi({ baseUrl: 'http://cloud.test', accessToken: async () => token, baselines, fetch: cloud.fetch });

beforeEach(() => {
  cloud = memoryCloud();
  baselines = memoryBaselines();
  token = cloud.token;
});

describe('the cloud API client', () => {
  it('sends the token, the JSON type, the encoded name and the base, and records the agreement', async () => {
    const blocks = [{ id: 1, type: 'paragraph', content: 'x' }];
    await api().syncNote(ID, 'Über Räume & 100% (v2)', blocks, SETTINGS, '2025-03-01T14:05:09.123Z');
    const [first] = cloud.requests;
    expect(first.line).toBe(`PUT /sync/${ID}`);
    expect(first.headers).toMatchObject({
      authorization: `Bearer ${cloud.token}`,
      'content-type': 'application/json',
      'x-note-name': '%C3%9Cber%20R%C3%A4ume%20%26%20100%25%20(v2)',
    });
    expect(first.headers).not.toHaveProperty('x-sync-base-updated-at');
    expect(first.body).toEqual({ blocks, settings: SETTINGS, savedAt: '2025-03-01T14:05:09.123Z' });
    expect(baselines.get(ID)).toEqual({ localFingerprint: fingerprint(blocks, SETTINGS), cloudFingerprint: fingerprint(blocks, SETTINGS), cloudUpdatedAt: 'v1' });

    await api().syncNote(ID, 'n', [], SETTINGS);
    expect(cloud.requests[1].headers['x-sync-base-updated-at']).toBe('v1');
    expect((cloud.requests[1].body as { savedAt: string }).savedAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  });

  it('keeps the baseline when the base is outdated (409)', async () => {
    await api().syncNote(ID, 'n', [], SETTINGS);
    const agreed = baselines.get(ID);
    const error = await api().syncNote(ID, 'n', [{ id: 2 }], SETTINGS, undefined, { baseUpdatedAt: 'v0' }).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(CloudError);
    expect((error as CloudError).status).toBe(409);
    expect(baselines.get(ID)).toEqual(agreed);
  });

  it.each([
    ['an error body', 503, { error: 'Down for maintenance' }, 'Down for maintenance'],
    ['no body', 503, undefined, 'Request failed (503)'],
    ['a body without an error text', 500, { message: 'x' }, 'Request failed (500)'],
  ])('fails with the service message: %s', async (_, status, body, message) => {
    cloud.failNext(status, body);
    await expect(api().listSync()).rejects.toMatchObject({ message, status });
  });

  it('fails before sending when nobody is signed in, and refuses ids that are not UUIDs', async () => {
    token = null;
    await expect(api().listSync()).rejects.toThrow(NOT_SIGNED_IN);
    token = cloud.token;
    await expect(api().downloadNote('../account')).rejects.toThrow(/Not a note id/);
    expect(cloud.requests).toEqual([]);
  });

  it('keeps only list entries with a UUID id', () => {
    expect(
      cloudNotesOf({ notes: [{ noteId: ID, name: 'a', updatedAt: 'v1' }, { noteId: '../x', name: 'b' }, null, { noteId: ID.toUpperCase() }] }),
    ).toEqual([
      { noteId: ID, name: 'a', updatedAt: 'v1' },
      { noteId: ID.toUpperCase(), name: 'Untitled', updatedAt: '' },
    ]);
    expect(cloudNotesOf({})).toEqual([]);
  });
});
