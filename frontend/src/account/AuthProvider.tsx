// The sign-in state of the whole interface and every account action. Each
// action throws an Error whose message is meant for display.

import type { GoTrueClient, Session } from '@supabase/auth-js';
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { BrowserOpenURL, GetPendingOAuthURL } from '../bridge';
import { errorReporter } from '../reporter';
import { redirectAddress, sharedAuthClient, VERIFIER_STORAGE_KEY, type AccountServices } from './authClient';
import {
  checkCode,
  checkEmail,
  checkNewPassword,
  checkSignInPassword,
  classifyCallback,
  flowStillPending,
  MESSAGES,
  signInMessage,
  userFromRecord,
  type AccountUser,
} from './authRules';
import { createCallbackPoll } from './callbackPoll';

export const PENDING_RECOVERY_KEY = 'mathloom:pendingRecovery';
/** When this app last started a flow that comes back through a callback. */
export const FLOW_STARTED_KEY = 'mathloom:auth-flow-started';

export type OAuthProvider = 'google' | 'github';

export interface AuthState {
  user: AccountUser | null;
  pendingEmail: string | null;
  loading: boolean;
  recoveryPending: boolean;
  authReady: boolean;
  /** The cloud API's base address. */
  apiUrl: string;
  /** The current session's access token (refreshed when due), or null when signed out. */
  getAccessToken(): Promise<string | null>;
  signInWithPassword(email: string, password: string): Promise<void>;
  signInWithOAuth(provider: OAuthProvider): Promise<void>;
  signUpWithEmail(email: string, password: string): Promise<void>;
  verifyEmailCode(code: string): Promise<void>;
  resendCode(): Promise<void>;
  cancelSignup(): void;
  resetPasswordForEmail(email: string): Promise<void>;
  updatePassword(password: string): Promise<void>;
  signOut(): Promise<void>;
  deleteAccount(): Promise<void>;
}

const AuthContext = createContext<AuthState | null>(null);

export function useAuth(): AuthState {
  const state = useContext(AuthContext);
  if (!state) throw new Error('useAuth must be used within an AuthProvider');
  return state;
}

function userOf(session: Session | null): AccountUser | null {
  return session?.user ? userFromRecord(session.user) : null;
}

function storage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

async function failureText(response: Response): Promise<string> {
  try {
    const body = (await response.json()) as { error?: unknown; message?: unknown };
    if (typeof body.error === 'string' && body.error !== '') return body.error;
    if (typeof body.message === 'string' && body.message !== '') return body.message;
  } catch {
    // not JSON: the status says enough
  }
  return `Account deletion failed (HTTP ${response.status})`;
}

export interface AuthProviderProps {
  children: ReactNode;
  /** Tests hand in a client and addresses of their own. */
  client?: GoTrueClient;
  services?: AccountServices;
}

export function AuthProvider({ children, client: givenClient, services: givenServices }: AuthProviderProps) {
  const [services] = useState(() => givenServices ?? sharedAuthClient().services);
  const [client] = useState(() => givenClient ?? sharedAuthClient().client);
  const [user, setUser] = useState<AccountUser | null>(null);
  const [pendingEmail, setPendingEmail] = useState<string | null>(null);
  const [loading, setLoading] = useState(false);
  const [recoveryPending, setRecoveryPending] = useState(() => storage()?.getItem(PENDING_RECOVERY_KEY) === '1');
  const [authReady, setAuthReady] = useState(false);
  const [resetSent, setResetSent] = useState(false);
  // Read at once by the session-change handler, unlike the state above.
  const recoveryMode = useRef(recoveryPending);

  const enterRecovery = useCallback(() => {
    recoveryMode.current = true;
    storage()?.setItem(PENDING_RECOVERY_KEY, '1');
    setRecoveryPending(true);
    setResetSent(false);
  }, []);

  const leaveRecovery = useCallback(() => {
    storage()?.removeItem(PENDING_RECOVERY_KEY);
    recoveryMode.current = false;
    setRecoveryPending(false);
  }, []);

  const noteFlowStarted = () => storage()?.setItem(FLOW_STARTED_KEY, String(Date.now()));
  const flowPending = () => {
    const started = Number(storage()?.getItem(FLOW_STARTED_KEY) ?? NaN);
    const verifier = storage()?.getItem(VERIFIER_STORAGE_KEY) ?? null;
    return flowStillPending(Number.isFinite(started) ? started : null, verifier !== null, Date.now());
  };

  const handleCallback = useCallback(
    async (address: string): Promise<boolean> => {
      // The address carries a one-time code: it is never logged.
      const callback = classifyCallback(address, flowPending());
      if (callback.kind !== 'code') {
        console.warn(`Ignored a sign-in callback (${callback.kind}) that this app did not ask for`);
        return false;
      }
      // A failed exchange drops the flow's verifier; a code guessed by some
      // page must not end the user's own sign-in, so it is put back.
      const verifier = storage()?.getItem(VERIFIER_STORAGE_KEY) ?? null;
      try {
        // A recovery flow's exchange announces itself as a password-recovery
        // session change; a recovery marker in the address counts only now
        // that the exchange has succeeded.
        const { error } = await client.exchangeCodeForSession(callback.code);
        if (error) throw error;
      } catch (error) {
        if (verifier !== null) storage()?.setItem(VERIFIER_STORAGE_KEY, verifier);
        console.error('OAuth callback failed:', error instanceof Error ? error.message : String(error));
        return false;
      }
      storage()?.removeItem(FLOW_STARTED_KEY);
      if (callback.recovery) enterRecovery();
      return true;
    },
    // flowPending reads storage at call time.
    [client, enterRecovery],
  );

  const poll = useMemo(
    () =>
      createCallbackPoll({
        fetchPending: async () => {
          const answer = await GetPendingOAuthURL();
          return typeof answer === 'string' ? answer : '';
        },
        onAddress: handleCallback,
      }),
    [handleCallback],
  );
  useEffect(() => () => poll.stop(), [poll]);
  useEffect(() => {
    if (pendingEmail || resetSent) poll.start();
  }, [pendingEmail, resetSent, poll]);

  useEffect(() => {
    let live = true;
    void client
      .getSession()
      .then(({ data }) => {
        if (live && data.session?.user && !recoveryMode.current) setUser(userOf(data.session));
      })
      .catch(() => undefined)
      .finally(() => {
        if (live) setAuthReady(true);
      });
    const { data } = client.onAuthStateChange((event, session) => {
      if (event === 'PASSWORD_RECOVERY') {
        enterRecovery();
        return;
      }
      if (recoveryMode.current) {
        setRecoveryPending(true);
        return;
      }
      errorReporter.setAccessToken(session?.access_token ?? null);
      const next = userOf(session);
      setUser(next);
      setAuthReady(true);
      if (next) setPendingEmail(null);
    });
    // An app started by the browser with a callback address.
    void GetPendingOAuthURL().then((address) => {
      if (live && typeof address === 'string' && address !== '') void handleCallback(address);
    });
    return () => {
      live = false;
      data.subscription.unsubscribe();
    };
  }, [client, enterRecovery, handleCallback]);

  const withLoading = useCallback(async <T,>(work: () => Promise<T>): Promise<T> => {
    setLoading(true);
    try {
      return await work();
    } finally {
      setLoading(false);
    }
  }, []);

  const signInWithPassword = useCallback(
    async (email: string, password: string) => {
      const address = checkEmail(email);
      checkSignInPassword(password);
      await withLoading(async () => {
        const { error } = await client.signInWithPassword({ email: address, password });
        if (error) throw new Error(signInMessage(error.message));
      });
    },
    [client, withLoading],
  );

  const signInWithOAuth = useCallback(
    async (provider: OAuthProvider) => {
      noteFlowStarted();
      const { data, error } = await client.signInWithOAuth({
        provider,
        options: { redirectTo: redirectAddress(services), skipBrowserRedirect: true },
      });
      if (error) throw new Error(error.message);
      const opened = await BrowserOpenURL(data.url);
      if (!opened.success) throw new Error(opened.error ?? 'The browser could not be opened.');
      poll.start();
    },
    [client, services, poll],
  );

  const signUpWithEmail = useCallback(
    async (email: string, password: string) => {
      const address = checkEmail(email);
      checkNewPassword(password);
      await withLoading(async () => {
        noteFlowStarted();
        const { data, error } = await client.signUp({
          email: address,
          password,
          options: { emailRedirectTo: redirectAddress(services) },
        });
        if (error) throw new Error(error.message);
        if (!data.session) setPendingEmail(address);
      });
    },
    [client, services, withLoading],
  );

  const verifyEmailCode = useCallback(
    async (code: string) => {
      checkCode(code);
      if (!pendingEmail) throw new Error(MESSAGES.sessionExpired);
      await withLoading(async () => {
        const first = await client.verifyOtp({ email: pendingEmail, token: code, type: 'signup' });
        if (!first.error) return;
        const second = await client.verifyOtp({ email: pendingEmail, token: code, type: 'email' });
        if (second.error) throw new Error(second.error.message);
      });
    },
    [client, pendingEmail, withLoading],
  );

  const resendCode = useCallback(async () => {
    if (!pendingEmail) throw new Error(MESSAGES.sessionExpired);
    const { error } = await client.resend({ type: 'signup', email: pendingEmail });
    if (error) throw new Error(error.message);
  }, [client, pendingEmail]);

  const cancelSignup = useCallback(() => setPendingEmail(null), []);

  const resetPasswordForEmail = useCallback(
    async (email: string) => {
      const address = checkEmail(email);
      await withLoading(async () => {
        noteFlowStarted();
        const { error } = await client.resetPasswordForEmail(address, { redirectTo: redirectAddress(services, true) });
        if (error) throw new Error(error.message);
        setResetSent(true);
      });
    },
    [client, services, withLoading],
  );

  const updatePassword = useCallback(
    async (password: string) => {
      checkNewPassword(password);
      await withLoading(async () => {
        const { error } = await client.updateUser({ password });
        if (error) throw new Error(error.message);
        leaveRecovery();
        const { data } = await client.getSession();
        errorReporter.setAccessToken(data.session?.access_token ?? null);
        setUser(userOf(data.session));
      });
    },
    [client, leaveRecovery, withLoading],
  );

  const signOut = useCallback(async () => {
    await withLoading(async () => {
      const { error } = await client.signOut();
      if (error) throw new Error(error.message);
      leaveRecovery();
      // The sign-out event may have come while recovery mode held it back.
      setUser(null);
      setResetSent(false);
    });
  }, [client, leaveRecovery, withLoading]);

  const deleteAccount = useCallback(async () => {
    await withLoading(async () => {
      const { data } = await client.getSession();
      const token = data.session?.access_token;
      if (!token) throw new Error('You are not signed in.');
      let response: Response;
      try {
        response = await fetch(`${services.apiUrl}/account`, {
          method: 'DELETE',
          headers: { Authorization: `Bearer ${token}` },
        });
      } catch {
        throw new Error('The account service could not be reached.');
      }
      if (!response.ok) throw new Error(await failureText(response));
      try {
        await client.signOut();
      } catch {
        // the account is gone either way
      }
      leaveRecovery();
      setUser(null);
    });
  }, [client, services, leaveRecovery, withLoading]);

  const getAccessToken = useCallback(async () => {
    if (recoveryMode.current) return null;
    try {
      const { data } = await client.getSession();
      return data.session?.access_token ?? null;
    } catch {
      return null;
    }
  }, [client]);

  const value = useMemo<AuthState>(
    () => ({
      user,
      pendingEmail,
      loading,
      recoveryPending,
      authReady,
      apiUrl: services.apiUrl,
      getAccessToken,
      signInWithPassword,
      signInWithOAuth,
      signUpWithEmail,
      verifyEmailCode,
      resendCode,
      cancelSignup,
      resetPasswordForEmail,
      updatePassword,
      signOut,
      deleteAccount,
    }),
    [
      user,
      pendingEmail,
      loading,
      recoveryPending,
      authReady,
      services,
      getAccessToken,
      signInWithPassword,
      signInWithOAuth,
      signUpWithEmail,
      verifyEmailCode,
      resendCode,
      cancelSignup,
      resetPasswordForEmail,
      updatePassword,
      signOut,
      deleteAccount,
    ],
  );
  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}
