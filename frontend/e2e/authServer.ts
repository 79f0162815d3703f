// A stand-in for the hosted sign-in service on 127.0.0.1, speaking the
// protocol its JavaScript client uses under /auth/v1: sign-up with an
// e-mailed code (verify, resend), password sign-in with the service's error
// bodies, PKCE authorize and exchange (checking the code challenge), refresh
// with rotation, recover, get/update user and logout. The same process
// plays the cloud API (DELETE /account here, notes and folders in
// cloudServer.ts) and the website's "/oauth-success" page, which hands the
// redirect on to a "mathloom://" address.
//
// Access tokens are JWT-shaped (HMAC-signed) and expire after
// `expiresIn` seconds, so tests can make the client refresh. Tests read
// e-mailed codes and links and inject failures through the returned object
// or the /test/ endpoints.

import { createHash, createHmac, randomBytes, randomUUID } from 'node:crypto';
import { createServer, type IncomingMessage, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { createCloudStore, type CloudStore } from './cloudServer';

/** The only origin the page's requests come from. */
export const APP_ORIGIN = 'mathloom-app://app';

export interface AuthUser {
  id: string;
  email: string;
  password: string;
  confirmedAt: string | null;
  metadata: Record<string, unknown>;
}

export interface InjectedFailure {
  method: string;
  /** Path without the query, e.g. "/auth/v1/verify". */
  path: string;
  status: number;
  body: Record<string, unknown>;
  /** Only requests whose JSON body has these members (e.g. {type: "signup"}). */
  when?: Record<string, unknown>;
  times: number;
}

export interface AuthServer {
  baseUrl: string;
  users: Map<string, AuthUser>;
  /** The last 6-digit code e-mailed to `email`. */
  lastCode(email: string): string | undefined;
  /** The last link e-mailed to `email` (password reset, sign-up confirmation). */
  lastLink(email: string): string | undefined;
  fail(failure: Omit<InjectedFailure, 'times'> & { times?: number }): void;
  /** Lifetime of access tokens issued from now on. */
  setExpiresIn(seconds: number): void;
  readonly refreshCount: number;
  /** Every request line seen ("POST /auth/v1/token?grant_type=pkce"). */
  requests: string[];
  /** The e-mail of every user whose access token came with a request. */
  bearers: string[];
  addUser(email: string, password: string, metadata?: Record<string, unknown>): AuthUser;
  /** The cloud API's notes, per user id. */
  cloud: CloudStore;
  close(): Promise<void>;
}

interface PendingCode {
  userId: string;
  challenge: string;
  method: string;
  /** Where the code was issued for, for the session's "amr". */
  kind: 'oauth' | 'recovery' | 'signup';
}

interface RefreshToken {
  userId: string;
  sessionId: string;
  used: boolean;
}

const base64url = (data: Buffer | string) => Buffer.from(data).toString('base64url');

function errorBody(code: string, msg: string) {
  return { code, error_code: code, msg };
}

export async function startAuthServer(): Promise<AuthServer> {
  const secret = randomBytes(32);
  const users = new Map<string, AuthUser>(); // by e-mail
  const codes = new Map<string, string>(); // e-mail -> last code
  const links = new Map<string, string>(); // e-mail -> last link
  const linkTokens = new Map<string, { email: string; type: string; challenge: string; method: string }>();
  const authCodes = new Map<string, PendingCode>();
  const refreshTokens = new Map<string, RefreshToken>();
  const liveSessions = new Set<string>();
  const failures: InjectedFailure[] = [];
  const requests: string[] = [];
  const bearers: string[] = [];
  let expiresIn = 3600;
  let refreshCount = 0;
  let baseUrl = '';
  const cloud = createCloudStore();

  const byId = (id: string) => [...users.values()].find((u) => u.id === id);
  const userJson = (u: AuthUser) => ({
    id: u.id,
    aud: 'authenticated',
    role: 'authenticated',
    email: u.email,
    email_confirmed_at: u.confirmedAt,
    confirmed_at: u.confirmedAt,
    app_metadata: { provider: 'email', providers: ['email'] },
    user_metadata: u.metadata,
    identities: [],
    created_at: new Date(0).toISOString(),
    updated_at: new Date().toISOString(),
  });
  const addUser = (email: string, password: string, metadata: Record<string, unknown> = {}) => {
    const user: AuthUser = { id: randomUUID(), email, password, confirmedAt: new Date().toISOString(), metadata };
    users.set(email, user);
    return user;
  };

  const signJwt = (claims: Record<string, unknown>) => {
    const head = base64url(JSON.stringify({ alg: 'HS256', typ: 'JWT' }));
    const body = base64url(JSON.stringify(claims));
    const signature = createHmac('sha256', secret).update(`${head}.${body}`).digest('base64url');
    return `${head}.${body}.${signature}`;
  };
  const readJwt = (token: string): { sub: string; session_id: string } | null => {
    const [head, body, signature] = token.split('.');
    if (!head || !body || !signature) return null;
    const expected = createHmac('sha256', secret).update(`${head}.${body}`).digest('base64url');
    if (expected !== signature) return null;
    const claims = JSON.parse(Buffer.from(body, 'base64url').toString()) as { sub: string; session_id: string; exp: number };
    if (claims.exp * 1000 < Date.now() || !liveSessions.has(claims.session_id)) return null;
    return claims;
  };

  const issueSession = (user: AuthUser, sessionId: string = randomUUID()) => {
    liveSessions.add(sessionId);
    const now = Math.floor(Date.now() / 1000);
    const refresh = randomBytes(12).toString('base64url');
    refreshTokens.set(refresh, { userId: user.id, sessionId, used: false });
    return {
      access_token: signJwt({
        sub: user.id,
        email: user.email,
        aud: 'authenticated',
        role: 'authenticated',
        session_id: sessionId,
        iat: now,
        exp: now + expiresIn,
      }),
      token_type: 'bearer',
      expires_in: expiresIn,
      expires_at: now + expiresIn,
      refresh_token: refresh,
      user: userJson(user),
    };
  };

  const newCode = (email: string) => {
    const code = String(Math.floor(100000 + Math.random() * 900000));
    codes.set(email, code);
    return code;
  };
  const newAuthCode = (pending: PendingCode) => {
    const code = randomUUID();
    authCodes.set(code, pending);
    return code;
  };
  const withQuery = (address: string, extra: string) => `${address}${address.includes('?') ? '&' : '?'}${extra}`;
  const challengeMatches = (pending: PendingCode, verifier: string) => {
    if (pending.method.toLowerCase() === 'plain') return verifier === pending.challenge;
    return createHash('sha256').update(verifier).digest('base64url') === pending.challenge;
  };

  const send = (response: ServerResponse, status: number, body?: unknown, headers: Record<string, string> = {}) => {
    response.writeHead(status, { ...(body === undefined ? {} : { 'Content-Type': 'application/json' }), ...headers });
    response.end(body === undefined ? undefined : JSON.stringify(body));
  };
  const bearerUser = (request: IncomingMessage) => {
    const header = request.headers.authorization ?? '';
    const claims = header.startsWith('Bearer ') ? readJwt(header.slice(7)) : null;
    const user = claims ? byId(claims.sub) : undefined;
    if (user) bearers.push(user.email);
    return user && claims ? { user, sessionId: claims.session_id } : null;
  };

  type Handler = (
    request: IncomingMessage,
    url: URL,
    body: Record<string, unknown>,
    response: ServerResponse,
  ) => void;
  const routes: Record<string, Handler> = {
    'POST /auth/v1/signup': (_req, url, body, res) => {
      const email = String(body.email ?? '');
      const existing = users.get(email);
      if (existing?.confirmedAt) return send(res, 422, errorBody('user_already_exists', 'User already registered'));
      const user: AuthUser = existing ?? { id: randomUUID(), email, password: '', confirmedAt: null, metadata: {} };
      user.password = String(body.password ?? '');
      users.set(email, user);
      newCode(email);
      const token = randomUUID();
      linkTokens.set(token, {
        email,
        type: 'signup',
        challenge: String(body.code_challenge ?? ''),
        method: String(body.code_challenge_method ?? 's256'),
      });
      const redirect = url.searchParams.get('redirect_to') ?? '';
      links.set(email, `${baseUrl}/auth/v1/verify?token=${token}&type=signup&redirect_to=${encodeURIComponent(redirect)}`);
      send(res, 200, userJson(user));
    },
    'POST /auth/v1/verify': (_req, _url, body, res) => {
      const email = String(body.email ?? '');
      const user = users.get(email);
      if (!user || !codes.has(email) || codes.get(email) !== String(body.token ?? ''))
        return send(res, 403, errorBody('otp_expired', 'Token has expired or is invalid'));
      codes.delete(email);
      user.confirmedAt ??= new Date().toISOString();
      send(res, 200, issueSession(user));
    },
    'GET /auth/v1/verify': (_req, url, _body, res) => {
      const link = linkTokens.get(url.searchParams.get('token') ?? '');
      const redirect = url.searchParams.get('redirect_to') ?? '';
      const user = link ? users.get(link.email) : undefined;
      if (!link || !user) return send(res, 303, undefined, { Location: `${redirect}#error=access_denied` });
      linkTokens.delete(url.searchParams.get('token') ?? '');
      user.confirmedAt ??= new Date().toISOString();
      const code = newAuthCode({
        userId: user.id,
        challenge: link.challenge,
        method: link.method,
        kind: link.type === 'recovery' ? 'recovery' : 'signup',
      });
      send(res, 303, undefined, { Location: withQuery(redirect, `code=${code}`) });
    },
    'POST /auth/v1/resend': (_req, _url, body, res) => {
      const email = String(body.email ?? '');
      if (users.has(email)) newCode(email);
      send(res, 200, {});
    },
    'POST /auth/v1/token': (_req, url, body, res) => {
      const grant = url.searchParams.get('grant_type');
      if (grant === 'password') {
        const user = users.get(String(body.email ?? ''));
        if (!user || user.password !== body.password)
          return send(res, 400, errorBody('invalid_credentials', 'Invalid login credentials'));
        if (!user.confirmedAt) return send(res, 400, errorBody('email_not_confirmed', 'Email not confirmed'));
        return send(res, 200, issueSession(user));
      }
      if (grant === 'pkce') {
        const pending = authCodes.get(String(body.auth_code ?? ''));
        authCodes.delete(String(body.auth_code ?? ''));
        const user = pending ? byId(pending.userId) : undefined;
        if (!pending || !user)
          return send(res, 404, errorBody('flow_state_not_found', 'invalid flow state, no valid flow state found'));
        if (!challengeMatches(pending, String(body.code_verifier ?? '')))
          return send(res, 400, errorBody('bad_code_verifier', 'code challenge does not match previously saved code verifier'));
        return send(res, 200, issueSession(user));
      }
      if (grant === 'refresh_token') {
        const token = refreshTokens.get(String(body.refresh_token ?? ''));
        const user = token ? byId(token.userId) : undefined;
        if (!token || !user || token.used || !liveSessions.has(token.sessionId))
          return send(res, 400, errorBody('refresh_token_not_found', 'Invalid Refresh Token: Refresh Token Not Found'));
        token.used = true;
        refreshCount += 1;
        return send(res, 200, issueSession(user, token.sessionId));
      }
      send(res, 400, errorBody('unsupported_grant_type', 'unsupported grant type'));
    },
    'GET /auth/v1/authorize': (_req, url, _body, res) => {
      const provider = url.searchParams.get('provider') ?? '';
      const redirect = url.searchParams.get('redirect_to') ?? '';
      const challenge = url.searchParams.get('code_challenge');
      if (!['google', 'github'].includes(provider) || !challenge)
        return send(res, 400, errorBody('validation_failed', 'Unsupported provider or missing code challenge'));
      const email = `${provider}.user@example.test`;
      const user = users.get(email) ?? addUser(email, randomUUID(), { full_name: 'Grace Hopper' });
      const code = newAuthCode({
        userId: user.id,
        challenge,
        method: url.searchParams.get('code_challenge_method') ?? 's256',
        kind: 'oauth',
      });
      send(res, 302, undefined, { Location: withQuery(redirect, `code=${code}`) });
    },
    'POST /auth/v1/recover': (_req, url, body, res) => {
      const email = String(body.email ?? '');
      if (users.has(email)) {
        const token = randomUUID();
        linkTokens.set(token, {
          email,
          type: 'recovery',
          challenge: String(body.code_challenge ?? ''),
          method: String(body.code_challenge_method ?? 's256'),
        });
        const redirect = url.searchParams.get('redirect_to') ?? '';
        links.set(email, `${baseUrl}/auth/v1/verify?token=${token}&type=recovery&redirect_to=${encodeURIComponent(redirect)}`);
      }
      send(res, 200, {});
    },
    'GET /auth/v1/user': (req, _url, _body, res) => {
      const who = bearerUser(req);
      if (!who) return send(res, 401, errorBody('bad_jwt', 'invalid JWT'));
      send(res, 200, userJson(who.user));
    },
    'PUT /auth/v1/user': (req, _url, body, res) => {
      const who = bearerUser(req);
      if (!who) return send(res, 401, errorBody('bad_jwt', 'invalid JWT'));
      if (typeof body.password === 'string') {
        if (body.password === who.user.password)
          return send(res, 422, errorBody('same_password', 'New password should be different from the old password.'));
        who.user.password = body.password;
      }
      send(res, 200, userJson(who.user));
    },
    'POST /auth/v1/logout': (req, _url, _body, res) => {
      const who = bearerUser(req);
      if (!who) return send(res, 401, errorBody('bad_jwt', 'invalid JWT'));
      liveSessions.delete(who.sessionId);
      send(res, 204);
    },
    'DELETE /account': (req, _url, _body, res) => {
      const who = bearerUser(req);
      if (!who) return send(res, 401, { error: 'Not signed in' });
      users.delete(who.user.email);
      cloud.notesOf(who.user.id).clear();
      for (const [key, token] of refreshTokens) if (token.userId === who.user.id) refreshTokens.delete(key);
      send(res, 204);
    },
    // The website's page: passes the service's redirect on to the app.
    'GET /oauth-success': (_req, url, _body, res) => {
      send(res, 302, undefined, { Location: `mathloom://auth/callback${url.search}` });
    },
    'GET /test/last-code': (_req, url, _body, res) => send(res, 200, { code: codes.get(url.searchParams.get('email') ?? '') ?? null }),
    'GET /test/last-link': (_req, url, _body, res) => send(res, 200, { link: links.get(url.searchParams.get('email') ?? '') ?? null }),
    'POST /test/fail': (_req, _url, body, res) => {
      const failure = body as unknown as InjectedFailure;
      failures.push({ ...failure, times: failure.times ?? 1 });
      send(res, 204);
    },
  };

  const server = createServer((request, response) => {
    const origin = request.headers.origin;
    if (origin === APP_ORIGIN) {
      response.setHeader('Access-Control-Allow-Origin', APP_ORIGIN);
      response.setHeader('Vary', 'Origin');
    }
    if (request.method === 'OPTIONS') {
      if (origin !== APP_ORIGIN) return send(response, 403);
      return send(response, 204, undefined, {
        'Access-Control-Allow-Methods': 'GET, POST, PUT, DELETE, OPTIONS',
        'Access-Control-Allow-Headers':
          'authorization, apikey, content-type, x-client-info, x-supabase-api-version, x-note-name, x-sync-base-updated-at',
        'Access-Control-Max-Age': '600',
      });
    }
    let text = '';
    request.on('data', (chunk: Buffer) => (text += chunk.toString('utf8')));
    request.on('end', () => {
      const url = new URL(request.url ?? '/', baseUrl);
      requests.push(`${request.method} ${url.pathname}${url.search}`);
      let body: Record<string, unknown> = {};
      try {
        body = text ? (JSON.parse(text) as Record<string, unknown>) : {};
      } catch {
        return send(response, 400, errorBody('bad_json', 'Could not parse request body as JSON'));
      }
      const failure = failures.find(
        (f) =>
          f.times > 0 &&
          f.method === request.method &&
          f.path === url.pathname &&
          Object.entries(f.when ?? {}).every(([key, value]) => body[key] === value),
      );
      if (failure) {
        failure.times -= 1;
        return send(response, failure.status, failure.body);
      }
      const handler = routes[`${request.method} ${url.pathname}`];
      if (!handler) {
        if (cloud.handle(bearerUser(request)?.user.id ?? null, request, url, body, response, send)) return;
        if (cloud.handleTest((email) => users.get(email)?.id, url, request.method ?? 'GET', body, response, send)) return;
        return send(response, 404, errorBody('not_found', 'Not found'));
      }
      handler(request, url, body, response);
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  baseUrl = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;

  return {
    baseUrl,
    users,
    lastCode: (email) => codes.get(email),
    lastLink: (email) => links.get(email),
    fail: (failure) => failures.push({ ...failure, times: failure.times ?? 1 }),
    setExpiresIn(seconds) {
      expiresIn = seconds;
    },
    get refreshCount() {
      return refreshCount;
    },
    requests,
    bearers,
    addUser,
    cloud,
    close() {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(() => resolve()));
    },
  };
}
