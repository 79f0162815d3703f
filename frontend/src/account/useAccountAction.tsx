// Every action of the account window clears the error line first and shows
// the thrown message in it.

import { useCallback, useState } from 'react';

export function useAccountAction() {
  const [error, setError] = useState('');
  const run = useCallback(async (action: () => Promise<unknown> | unknown): Promise<boolean> => {
    setError('');
    try {
      await action();
      return true;
    } catch (thrown) {
      setError(thrown instanceof Error ? thrown.message : String(thrown));
      return false;
    }
  }, []);
  return { error, run, clearError: () => setError('') };
}

export function ErrorLine({ text }: { text: string }) {
  return text ? (
    <p className="auth-error" role="alert">
      {text}
    </p>
  ) : null;
}
