// The client of the cloud API: every request carries the JSON content type
// and the signed-in session's bearer token; an answer that is not a success
// fails with the service's "error" text, else "Request failed (<status>)".
// A push stores the note's baseline when it succeeds.

import type { BaselineStore } from './baselines';
import { agreedBaseline } from './refreshDecision';
import { fingerprint } from './fingerprint';

export const NOT_SIGNED_IN = 'Not signed in';
const UNREACHABLE = 'The cloud service could not be reached.';

/** A note as the cloud lists it. */
export interface CloudNote {
  noteId: string;
  name: string;
  updatedAt: string;
}

/** A note's cloud copy. */
export interface CloudCopy {
  blocks: unknown;
  settings?: unknown;
  savedAt?: unknown;
}

export class CloudError extends Error {
  constructor(
    message: string,
    readonly status: number,
    readonly body: unknown = {},
  ) {
    super(message);
    this.name = 'CloudError';
  }
}

export const isConflict = (error: unknown) => error instanceof CloudError && error.status === 409;

export interface CloudApiOptions {
  baseUrl: string;
  /** The current session's access token, or null when nobody is signed in. */
  accessToken: () => Promise<string | null>;
  baselines: BaselineStore;
  fetch?: typeof fetch;
}

export interface PushOptions {
  /** The cloud version this push replaces; else the baseline's. */
  baseUpdatedAt?: string | null;
  /** The note's fingerprint, when the caller has it already (a long note's takes a while). */
  fingerprint?: string;
}

export interface CloudApi {
  listSync(): Promise<{ notes?: unknown }>;
  syncNote(id: string, name: string, blocks: unknown, settings: unknown, savedAt?: string, options?: PushOptions): Promise<{ updatedAt?: unknown }>;
  unsyncNote(id: string): Promise<unknown>;
  downloadNote(id: string): Promise<CloudCopy>;
  deleteAccount(): Promise<unknown>;
  listFolders(): Promise<unknown>;
  putFolder(id: string, name: string, parentId: string | null, updatedAt: string): Promise<unknown>;
}

/** A note's id goes into a path only as a UUID, and encoded even then. */
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;
export const isNoteId = (id: unknown): id is string => typeof id === 'string' && UUID.test(id);

function notePath(id: string): string {
  if (!isNoteId(id)) throw new CloudError(`Not a note id: ${String(id).slice(0, 60)}`, 0);
  return `/sync/${encodeURIComponent(id)}`;
}

export function createCloudApi({ baseUrl, accessToken, baselines, fetch: send = (...args) => fetch(...args) }: CloudApiOptions): CloudApi {
  async function request<T>(method: string, path: string, body?: unknown, headers: Record<string, string> = {}): Promise<T> {
    const token = await accessToken();
    if (!token) throw new CloudError(NOT_SIGNED_IN, 401);
    let response: Response;
    try {
      response = await send(`${baseUrl}${path}`, {
        method,
        headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}`, ...headers },
        body: body === undefined ? undefined : JSON.stringify(body),
      });
    } catch {
      throw new CloudError(UNREACHABLE, 0);
    }
    let parsed: unknown = {};
    try {
      const text = await response.text();
      parsed = text ? JSON.parse(text) : {};
    } catch {
      parsed = {};
    }
    if (!parsed || typeof parsed !== 'object') parsed = {};
    if (!response.ok) {
      const error = (parsed as { error?: unknown }).error;
      throw new CloudError(typeof error === 'string' && error !== '' ? error : `Request failed (${response.status})`, response.status, parsed);
    }
    return parsed as T;
  }

  return {
    listSync: () => request('GET', '/sync'),
    async syncNote(id, name, blocks, settings, savedAt, options = {}) {
      const path = notePath(id);
      const print = options.fingerprint ?? fingerprint(blocks, settings);
      const base = options.baseUpdatedAt ?? baselines.get(id)?.cloudUpdatedAt ?? null;
      const headers: Record<string, string> = { 'X-Note-Name': encodeURIComponent(name) };
      if (base) headers['X-Sync-Base-Updated-At'] = base;
      const answer = await request<{ updatedAt?: unknown }>(
        'PUT',
        path,
        { blocks, settings, savedAt: savedAt ?? new Date().toISOString() },
        headers,
      );
      baselines.set(id, agreedBaseline(print, typeof answer.updatedAt === 'string' ? answer.updatedAt : null));
      return answer;
    },
    unsyncNote: async (id) => request('DELETE', notePath(id)),
    downloadNote: async (id) => request('GET', notePath(id)),
    deleteAccount: () => request('DELETE', '/account'),
    listFolders: () => request('GET', '/folders'),
    putFolder: (id, name, parentId, updatedAt) =>
      request('PUT', `/folders/${encodeURIComponent(id)}`, { name, parentId, updatedAt }),
  };
}

/** The notes of a list answer that can be acted on: a UUID id, a name and a version time as texts. */
export function cloudNotesOf(answer: { notes?: unknown }): CloudNote[] {
  if (!Array.isArray(answer.notes)) return [];
  return answer.notes.flatMap((note: unknown) => {
    if (!note || typeof note !== 'object') return [];
    const { noteId, name, updatedAt } = note as Record<string, unknown>;
    if (!isNoteId(noteId)) return [];
    return [{ noteId, name: typeof name === 'string' ? name : 'Untitled', updatedAt: typeof updatedAt === 'string' ? updatedAt : '' }];
  });
}
