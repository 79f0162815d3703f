// The sign-in service's client, configured from the addresses the shell
// writes into the entry page: PKCE flow, the session kept in local storage
// and refreshed automatically, never read from the page's own address.

import { GoTrueClient } from '@supabase/auth-js';

export interface AccountServices {
  authUrl: string;
  authKey: string;
  apiUrl: string;
  websiteUrl: string;
}

function meta(name: string): string {
  return document.querySelector<HTMLMetaElement>(`meta[name="${name}"]`)?.content ?? '';
}

const trimSlash = (url: string) => url.replace(/\/+$/, '');

export function readAccountServices(): AccountServices {
  return {
    authUrl: trimSlash(meta('mathloom-auth-url')),
    authKey: meta('mathloom-auth-key'),
    apiUrl: trimSlash(meta('mathloom-api-url')),
    websiteUrl: trimSlash(meta('mathloom-website-url')),
  };
}

/** Where the client keeps the session (and, beside it, a flow's PKCE verifier). */
export const SESSION_STORAGE_KEY = 'mathloom:auth-session';
/** The PKCE verifier of the flow started last. */
export const VERIFIER_STORAGE_KEY = `${SESSION_STORAGE_KEY}-code-verifier`;

export function createAuthClient(services: AccountServices): GoTrueClient {
  return new GoTrueClient({
    url: `${services.authUrl}/auth/v1`,
    headers: { apikey: services.authKey },
    storageKey: SESSION_STORAGE_KEY,
    storage: window.localStorage,
    persistSession: true,
    autoRefreshToken: true,
    detectSessionInUrl: false,
    flowType: 'pkce',
  });
}

/** The website page that hands the service's redirect on to a "mathloom://" address. */
export function redirectAddress(services: AccountServices, recovery = false): string {
  return `${services.websiteUrl}/oauth-success${recovery ? '?flow=recovery' : ''}`;
}

let shared: { services: AccountServices; client: GoTrueClient } | null = null;

/** The interface's one client (several would compete for the same stored session). */
export function sharedAuthClient(): { services: AccountServices; client: GoTrueClient } {
  if (!shared) {
    const services = readAccountServices();
    shared = { services, client: createAuthClient(services) };
  }
  return shared;
}
