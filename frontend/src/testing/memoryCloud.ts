// The cloud API's note endpoints held in memory, answering through a fetch
// function: GET /sync, GET/PUT/DELETE /sync/{id} with the 409 rule on
// "X-Sync-Base-Updated-At". Version times are counters, so tests can tell
// every new version apart. For unit tests and the sync model.

export interface StoredNote {
  name: string;
  blocks: unknown;
  settings: unknown;
  savedAt: string;
  updatedAt: string;
}

export interface MemoryCloud {
  notes: Map<string, StoredNote>;
  fetch: typeof fetch;
  /** Every request as "METHOD path" with the headers it carried. */
  requests: { line: string; headers: Record<string, string>; body: unknown }[];
  /** Answers the next request with this status and body. */
  failNext(status: number, body?: unknown): void;
  /** Stores every note's blocks and settings again with their keys in reverse order. */
  reorderKeys(): void;
  token: string;
}

function reversed(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(reversed);
  if (!value || typeof value !== 'object') return value;
  return Object.fromEntries(Object.entries(value).reverse().map(([key, item]) => [key, reversed(item)]));
}

export function memoryCloud(token = 'token-1'): MemoryCloud {
  const notes = new Map<string, StoredNote>();
  let version = 0;
  let failure: { status: number; body: unknown } | null = null;
  const requests: MemoryCloud['requests'] = [];
  const json = (status: number, body: unknown = {}) => new Response(JSON.stringify(body), { status });

  const cloudFetch = async (input: RequestInfo | URL, init: RequestInit = {}): Promise<Response> => {
    const url = new URL(String(input));
    const method = init.method ?? 'GET';
    const headers = Object.fromEntries(Object.entries((init.headers ?? {}) as Record<string, string>).map(([k, v]) => [k.toLowerCase(), v]));
    const body: unknown = typeof init.body === 'string' ? JSON.parse(init.body) : undefined;
    requests.push({ line: `${method} ${url.pathname}`, headers, body });
    if (failure) {
      const { status, body: failBody } = failure;
      failure = null;
      return new Response(failBody === undefined ? '' : JSON.stringify(failBody), { status });
    }
    if (headers.authorization !== `Bearer ${cloud.token}`) return json(401, { error: 'Not signed in' });
    if (url.pathname === '/sync' && method === 'GET') {
      return json(200, { notes: [...notes].map(([noteId, note]) => ({ noteId, name: note.name, updatedAt: note.updatedAt })) });
    }
    const match = /^\/sync\/([^/]+)$/.exec(url.pathname);
    if (!match) return json(404, { error: 'Not found' });
    const id = decodeURIComponent(match[1]);
    const stored = notes.get(id);
    if (method === 'GET') return stored ? json(200, { blocks: stored.blocks, settings: stored.settings, savedAt: stored.savedAt }) : json(404, { error: 'Note not found' });
    if (method === 'DELETE') {
      notes.delete(id);
      return json(200, { success: true });
    }
    if (method === 'PUT') {
      const base = headers['x-sync-base-updated-at'];
      if (stored && base !== undefined && base !== stored.updatedAt) return json(409, { error: 'Conflict: the cloud has a newer version' });
      const { blocks, settings, savedAt } = body as { blocks: unknown; settings: unknown; savedAt: string };
      const updatedAt = `v${++version}`;
      notes.set(id, { name: decodeURIComponent(headers['x-note-name'] ?? ''), blocks, settings, savedAt, updatedAt });
      return json(200, { success: true, updatedAt });
    }
    return json(405, { error: 'Method not allowed' });
  };

  const cloud: MemoryCloud = {
    notes,
    fetch: cloudFetch as typeof fetch,
    requests,
    failNext: (status, body) => void (failure = { status, body }),
    reorderKeys() {
      for (const note of notes.values()) {
        note.blocks = reversed(note.blocks);
        note.settings = reversed(note.settings);
      }
    },
    token,
  };
  return cloud;
}
