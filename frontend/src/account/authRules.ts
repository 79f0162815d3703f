// The pure rules of signing in: input checks and their messages, the
// service's messages as shown, names and initials, and which callback
// addresses the app acts on.

export const MESSAGES = {
  invalidEmail: 'Please enter a valid email address.',
  passwordTooShort: 'Password must be at least 8 characters.',
  passwordTooLong: 'Password must be at most 72 characters.',
  passwordMissing: 'Please enter your password.',
  invalidCode: 'Please enter the 6-digit code.',
  sessionExpired: 'Session expired. Please sign up again.',
  passwordsDiffer: 'Passwords do not match.',
} as const;

const EMAIL_SHAPE = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** The address as sent: trimmed and lower-cased. */
export function normaliseEmail(email: string): string {
  return email.trim().toLowerCase();
}

/** The normalised address, or throws the message to show. */
export function checkEmail(email: string): string {
  const normal = normaliseEmail(email);
  if (normal === '' || normal.length > 254 || !EMAIL_SHAPE.test(normal)) throw new Error(MESSAGES.invalidEmail);
  return normal;
}

/** A password chosen at sign-up or in recovery. */
export function checkNewPassword(password: string): void {
  if (password.length < 8) throw new Error(MESSAGES.passwordTooShort);
  if (password.length > 72) throw new Error(MESSAGES.passwordTooLong);
}

/** Signing in checks only that a password was entered. */
export function checkSignInPassword(password: string): void {
  if (password === '') throw new Error(MESSAGES.passwordMissing);
}

export function checkCode(code: string): void {
  if (!/^[0-9]{6}$/.test(code)) throw new Error(MESSAGES.invalidCode);
}

/** A sign-in failure as the window shows it. */
export function signInMessage(serviceMessage: string): string {
  if (serviceMessage === 'Invalid login credentials') return 'Invalid email or password.';
  if (serviceMessage === 'Email not confirmed') return 'Email not verified. Please check your inbox for the verification code.';
  return serviceMessage;
}

/** "jane.doe-smith+notes@x.org" -> "Jane Doe Smith Notes". */
export function displayNameFromEmail(email: string): string {
  const local = email.split('@')[0] ?? '';
  const words = local
    .replace(/[._\-+]+/g, ' ')
    .trim()
    .split(/\s+/)
    .filter((word) => word !== '');
  const name = words.map((word) => word.charAt(0).toUpperCase() + word.slice(1)).join(' ');
  return name === '' ? email : name;
}

/** Up to two letters for an avatar without a picture. */
export function initialsOf(name: string): string {
  const words = (name.trim() === '' ? '?' : name).trim().split(/\s+/).slice(0, 2);
  return words.map((word) => word.charAt(0).toUpperCase()).join('');
}

export interface AccountUser {
  id: string;
  email: string;
  name: string;
  avatarUrl: string | null;
  emailVerified: boolean;
}

export interface ServiceUserRecord {
  id: string;
  email?: string;
  email_confirmed_at?: string | null;
  user_metadata?: Record<string, unknown>;
}

export function userFromRecord(record: ServiceUserRecord): AccountUser {
  const email = record.email ?? '';
  const meta = record.user_metadata ?? {};
  const fullName = typeof meta.full_name === 'string' ? meta.full_name.trim() : '';
  const avatar = typeof meta.avatar_url === 'string' ? meta.avatar_url : '';
  return {
    id: record.id,
    email,
    name: fullName !== '' ? fullName : displayNameFromEmail(email),
    avatarUrl: safeAvatarUrl(avatar),
    emailVerified: !!record.email_confirmed_at,
  };
}

/** Only web pictures are shown; anything else (javascript:, data:, file:) falls back to initials. */
export function safeAvatarUrl(url: string): string | null {
  try {
    const parsed = new URL(url);
    return parsed.protocol === 'https:' || parsed.protocol === 'http:' ? parsed.href : null;
  } catch {
    return null;
  }
}

/** How long after starting a flow of its own the app accepts its callback. */
export const FLOW_WINDOW_MS = 5 * 60 * 1000;

export type CallbackKind =
  /** A code for the pending flow: exchange it. */
  | { kind: 'code'; code: string; recovery: boolean }
  /** Tokens in the fragment: sessions come only from the code exchange. */
  | { kind: 'fragment' }
  /** A recovery marker without a code: nothing proves it came from the service. */
  | { kind: 'recovery' }
  /** A code while no flow of this app is pending, or an address without a code. */
  | { kind: 'unsolicited' };

/**
 * Decides what a "mathloom://" address may do. Any web page can launch such
 * an address, so only a code arriving while this app waits for one of its
 * own flows (its PKCE verifier exists, started less than five minutes ago)
 * is acted on.
 */
export function classifyCallback(address: string, flowPending: boolean): CallbackKind {
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return { kind: 'unsolicited' };
  }
  const fragment = new URLSearchParams(url.hash.replace(/^#/, ''));
  const recovery = url.searchParams.get('flow') === 'recovery' || fragment.get('type') === 'recovery';
  const code = url.searchParams.get('code');
  if (code) return flowPending ? { kind: 'code', code, recovery } : { kind: 'unsolicited' };
  if (fragment.has('access_token')) return { kind: 'fragment' };
  if (recovery) return { kind: 'recovery' };
  return { kind: 'unsolicited' };
}

/** Whether a flow started at `startedAt` (ms) still waits at `now`. */
export function flowStillPending(startedAt: number | null, verifierStored: boolean, now: number): boolean {
  return verifierStored && startedAt !== null && now >= startedAt && now - startedAt <= FLOW_WINDOW_MS;
}
