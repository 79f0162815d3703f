// The cloud API's note and folder endpoints for the local stand-in of the
// hosted services (served by authServer.ts, in the same process, so bearer
// tokens are checked against that double's own sessions): GET /sync,
// GET/PUT/DELETE /sync/{id} with the 409 rule on "X-Sync-Base-Updated-At",
// GET /folders and PUT /folders/{id}. Notes are kept per user; version
// times are ISO texts that grow with every write. Tests seed and read notes,
// reorder the keys of stored notes, and delay answers or hold them until
// released, through the returned object or the /test/cloud/ endpoints
// (failures: authServer's /test/fail).

import type { IncomingMessage, ServerResponse } from 'node:http';

export interface CloudNoteRecord {
  name: string;
  blocks: unknown;
  settings: unknown;
  savedAt: string;
  updatedAt: string;
}

export interface CloudStore {
  /** A user's notes by id. */
  notesOf(userId: string): Map<string, CloudNoteRecord>;
  seed(userId: string, noteId: string, note: Omit<CloudNoteRecord, 'updatedAt'>): CloudNoteRecord;
  /** Stores every note's blocks and settings again with their keys in reverse order (same version time). */
  reorderKeys(userId: string): void;
  /** Holds answers to requests on this path (exact, without the query) for ms milliseconds. */
  delay(path: string, ms: number): void;
  /** Holds every request on this path (exact, without the query) unanswered until the gate is opened. */
  hold(path: string): CloudGate;
  /** Every PUT /sync/{id} seen, with its headers. */
  puts: { noteId: string; headers: Record<string, string | undefined>; status: number }[];
}

export interface CloudGate {
  /** How many requests wait at the gate now. */
  readonly waiting: number;
  /** Answers the waiting requests and lets later ones through. */
  open(): void;
}

type Send = (response: ServerResponse, status: number, body?: unknown) => void;

function reversed(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(reversed);
  if (!value || typeof value !== 'object') return value;
  return Object.fromEntries(Object.entries(value).reverse().map(([key, item]) => [key, reversed(item)]));
}

export function createCloudStore(): CloudStore & {
  handle(userId: string | null, request: IncomingMessage, url: URL, body: Record<string, unknown>, response: ServerResponse, send: Send): boolean;
  handleTest(userIdOf: (email: string) => string | undefined, url: URL, method: string, body: Record<string, unknown>, response: ServerResponse, send: Send): boolean;
} {
  const users = new Map<string, Map<string, CloudNoteRecord>>();
  const folders = new Map<string, Map<string, unknown>>();
  const delays = new Map<string, number>();
  const gates = new Map<string, (() => void)[]>();
  const puts: CloudStore['puts'] = [];
  let lastTime = 0;
  // Strictly growing, so two writes in one millisecond still differ.
  const nextVersion = () => new Date((lastTime = Math.max(Date.now(), lastTime + 1))).toISOString();
  const notesOf = (userId: string) => {
    let notes = users.get(userId);
    if (!notes) users.set(userId, (notes = new Map()));
    return notes;
  };
  const seed: CloudStore['seed'] = (userId, noteId, note) => {
    const record = { ...note, updatedAt: nextVersion() };
    notesOf(userId).set(noteId, record);
    return record;
  };
  const reorderKeys = (userId: string) => {
    for (const note of notesOf(userId).values()) {
      note.blocks = reversed(note.blocks);
      note.settings = reversed(note.settings);
    }
  };

  const answer = (userId: string, request: IncomingMessage, url: URL, body: Record<string, unknown>, response: ServerResponse, send: Send) => {
    const method = request.method ?? 'GET';
    const notes = notesOf(userId);
    if (url.pathname === '/sync' && method === 'GET') {
      return send(response, 200, { notes: [...notes].map(([noteId, note]) => ({ noteId, name: note.name, updatedAt: note.updatedAt })) });
    }
    if (url.pathname === '/folders' && method === 'GET') return send(response, 200, { folders: [...(folders.get(userId)?.values() ?? [])] });
    const folder = /^\/folders\/([^/]+)$/.exec(url.pathname);
    if (folder && method === 'PUT') {
      const id = decodeURIComponent(folder[1]);
      if (!folders.has(userId)) folders.set(userId, new Map());
      folders.get(userId)!.set(id, { id, name: body.name, parentId: body.parentId ?? null, updatedAt: body.updatedAt });
      return send(response, 200, { success: true });
    }
    const match = /^\/sync\/([^/]+)$/.exec(url.pathname);
    if (!match) return send(response, 404, { error: 'Not found' });
    const noteId = decodeURIComponent(match[1]);
    const stored = notes.get(noteId);
    if (method === 'GET') {
      if (!stored) return send(response, 404, { error: 'Note not found' });
      return send(response, 200, { blocks: stored.blocks, settings: stored.settings, savedAt: stored.savedAt });
    }
    if (method === 'DELETE') {
      notes.delete(noteId);
      return send(response, 200, { success: true });
    }
    if (method === 'PUT') {
      const base = request.headers['x-sync-base-updated-at'] as string | undefined;
      const headers = { 'x-note-name': request.headers['x-note-name'] as string | undefined, 'x-sync-base-updated-at': base };
      if (stored && base !== undefined && base !== stored.updatedAt) {
        puts.push({ noteId, headers, status: 409 });
        return send(response, 409, { error: 'The cloud has a newer version of this note' });
      }
      if (!Array.isArray(body.blocks)) return send(response, 400, { error: 'blocks must be an array' });
      let name = '';
      try {
        name = decodeURIComponent(headers['x-note-name'] ?? '');
      } catch {
        return send(response, 400, { error: 'Bad X-Note-Name' });
      }
      const record = { name, blocks: body.blocks, settings: body.settings ?? {}, savedAt: String(body.savedAt ?? ''), updatedAt: nextVersion() };
      notes.set(noteId, record);
      puts.push({ noteId, headers, status: 200 });
      return send(response, 200, { success: true, updatedAt: record.updatedAt });
    }
    send(response, 405, { error: 'Method not allowed' });
  };

  return {
    notesOf,
    seed,
    reorderKeys,
    delay: (path, ms) => void delays.set(path, ms),
    hold(path) {
      const waiting: (() => void)[] = [];
      gates.set(path, waiting);
      return {
        get waiting() {
          return waiting.length;
        },
        open() {
          if (gates.get(path) === waiting) gates.delete(path);
          for (const answer of waiting.splice(0)) answer();
        },
      };
    },
    puts,
    handle(userId, request, url, body, response, send) {
      if (!/^\/(sync|folders)(\/|$)/.test(url.pathname)) return false;
      if (!userId) {
        send(response, 401, { error: 'Not signed in' });
        return true;
      }
      const wait = delays.get(url.pathname) ?? 0;
      const reply = () => answer(userId, request, url, body, response, send);
      const gate = gates.get(url.pathname);
      if (gate) gate.push(reply);
      else if (wait > 0) setTimeout(reply, wait);
      else reply();
      return true;
    },
    handleTest(userIdOf, url, method, body, response, send) {
      const route = `${method} ${url.pathname}`;
      const userId = userIdOf(String(body.email ?? url.searchParams.get('email') ?? ''));
      if (!route.startsWith('GET /test/cloud/') && !route.startsWith('POST /test/cloud/')) return false;
      if (!userId) {
        send(response, 404, { error: 'No such user' });
        return true;
      }
      if (route === 'GET /test/cloud/notes') send(response, 200, Object.fromEntries(notesOf(userId)));
      else if (route === 'POST /test/cloud/seed')
        send(response, 200, seed(userId, String(body.noteId), { name: String(body.name ?? ''), blocks: body.blocks ?? [], settings: body.settings ?? {}, savedAt: String(body.savedAt ?? '') }));
      else if (route === 'POST /test/cloud/reorder') {
        reorderKeys(userId);
        send(response, 204);
      } else if (route === 'POST /test/cloud/delay') {
        delays.set(String(body.path), Number(body.ms) || 0);
        send(response, 204);
      } else send(response, 404, { error: 'Not found' });
      return true;
    },
  };
}
