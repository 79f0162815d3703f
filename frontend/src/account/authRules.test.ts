import { describe, expect, it } from 'vitest';
import {
  checkCode,
  checkEmail,
  checkNewPassword,
  checkSignInPassword,
  classifyCallback,
  displayNameFromEmail,
  flowStillPending,
  FLOW_WINDOW_MS,
  initialsOf,
  MESSAGES,
  signInMessage,
  userFromRecord,
} from './authRules';

const thrown = (f: () => unknown): string | null => {
  try {
    f();
    return null;
  } catch (error) {
    return (error as Error).message;
  }
};

describe('input checks', () => {
  it.each([
    ['trimmed and lower-cased', '  Ann.Lee@Uni.EXAMPLE ', 'ann.lee@uni.example'],
    ['one letter on each side', 'a@b.c', 'a@b.c'],
  ])('accepts an address: %s', (_name, input, sent) => {
    expect(checkEmail(input)).toBe(sent);
  });

  it.each([
    ['empty', '   '],
    ['255 characters', `${'a'.repeat(243)}@example.com`],
    ['no dot after the @', 'ann@localhost'],
    ['two @', 'a@b@c.d'],
    ['white space inside', 'an n@b.cd'],
    ['nothing before the @', '@b.cd'],
    ['nothing after the dot', 'a@b.'],
  ])('refuses an address: %s', (_name, input) => {
    expect(thrown(() => checkEmail(input))).toBe(MESSAGES.invalidEmail);
  });

  it.each([
    ['', MESSAGES.passwordTooShort],
    ['1234567', MESSAGES.passwordTooShort],
    ['12345678', null],
    ['x'.repeat(72), null],
    ['x'.repeat(73), MESSAGES.passwordTooLong],
  ])('new password of %j', (password, message) => {
    expect(thrown(() => checkNewPassword(password))).toBe(message);
  });

  it('signing in only needs some password', () => {
    expect(thrown(() => checkSignInPassword(''))).toBe(MESSAGES.passwordMissing);
    expect(thrown(() => checkSignInPassword('x'))).toBeNull();
  });

  it.each([
    ['123456', null],
    ['12345', MESSAGES.invalidCode],
    ['12a456', MESSAGES.invalidCode],
    ['1234567', MESSAGES.invalidCode],
    ['١٢٣٤٥٦', MESSAGES.invalidCode],
  ])('code %j', (code, message) => {
    expect(thrown(() => checkCode(code))).toBe(message);
  });

  it.each([
    ['Invalid login credentials', 'Invalid email or password.'],
    ['Email not confirmed', 'Email not verified. Please check your inbox for the verification code.'],
    ['Too many requests', 'Too many requests'],
  ])('sign-in message %j', (service, shown) => {
    expect(signInMessage(service)).toBe(shown);
  });
});

describe('names', () => {
  it.each([
    ['jane.doe-smith+notes@x.org', 'Jane Doe Smith Notes'],
    ['ann@x.org', 'Ann'],
    ['__@x.org', '__@x.org'],
    ['bOB_o@x.org', 'BOB O'],
  ])('display name of %s', (email, name) => {
    expect(displayNameFromEmail(email)).toBe(name);
  });

  it.each([
    ['Jane Doe Smith', 'JD'],
    ['ann', 'A'],
    ['  élan  vital ', 'ÉV'],
    ['', '?'],
  ])('initials of %j', (name, initials) => {
    expect(initialsOf(name)).toBe(initials);
  });

  it('builds the user from the service record', () => {
    expect(
      userFromRecord({
        id: 'u1',
        email: 'jane.doe@x.org',
        email_confirmed_at: '2026-01-01T00:00:00Z',
        user_metadata: { full_name: '  ', avatar_url: 'https://pics.example/a.png' },
      }),
    ).toEqual({ id: 'u1', email: 'jane.doe@x.org', name: 'Jane Doe', avatarUrl: 'https://pics.example/a.png', emailVerified: true });
    const provider = userFromRecord({ id: 'u2', user_metadata: { full_name: 'Ann Lee', avatar_url: 'javascript:alert(1)' } });
    expect(provider).toMatchObject({ email: '', name: 'Ann Lee', avatarUrl: null, emailVerified: false });
  });
});

describe('callbacks', () => {
  it.each([
    ['a code for the pending flow', 'mathloom://auth/callback?code=abc', true, { kind: 'code', code: 'abc', recovery: false }],
    ['a recovery code', 'mathloom://auth/callback?flow=recovery&code=abc', true, { kind: 'code', code: 'abc', recovery: true }],
    ['a code nobody asked for', 'mathloom://auth/callback?code=abc', false, { kind: 'unsolicited' }],
    ['tokens in the fragment', 'mathloom://auth/callback#access_token=x&refresh_token=y', true, { kind: 'fragment' }],
    ['a bare recovery marker', 'mathloom://auth/callback?flow=recovery', true, { kind: 'recovery' }],
    ['a recovery fragment', 'mathloom://x#type=recovery', true, { kind: 'recovery' }],
    ['nothing in it', 'mathloom://auth/callback', true, { kind: 'unsolicited' }],
    ['not an address', 'mathloom://[', true, { kind: 'unsolicited' }],
  ])('%s', (_name, address, pending, kind) => {
    expect(classifyCallback(address, pending)).toEqual(kind);
  });

  it('a flow waits five minutes, only with its verifier', () => {
    const start = 1_000_000;
    expect(flowStillPending(start, true, start + FLOW_WINDOW_MS)).toBe(true);
    expect(flowStillPending(start, true, start + FLOW_WINDOW_MS + 1)).toBe(false);
    expect(flowStillPending(start, false, start + 1)).toBe(false);
    expect(flowStillPending(null, true, start)).toBe(false);
    expect(flowStillPending(start, true, start - 1)).toBe(false);
  });
});
