// "Verify your email": the six code boxes, the resend countdown and the way
// back. Each time it appears the boxes start empty and the countdown at 60.

import { useEffect, useState, type FormEvent } from 'react';
import { useAuth } from './AuthProvider';
import { CODE_LENGTH, OtpBoxes } from './OtpBoxes';
import { ErrorLine, useAccountAction } from './useAccountAction';

export const RESEND_SECONDS = 60;

const emptyCode = () => Array.from({ length: CODE_LENGTH }, () => '');

export function CodeView({ email }: { email: string }) {
  const auth = useAuth();
  const { error, run } = useAccountAction();
  const [digits, setDigits] = useState(emptyCode);
  const [seconds, setSeconds] = useState(RESEND_SECONDS);

  useEffect(() => {
    if (seconds <= 0) return;
    const timer = setTimeout(() => setSeconds((s) => s - 1), 1000);
    return () => clearTimeout(timer);
  }, [seconds]);

  const complete = digits.every((d) => d !== '');
  const submit = (event: FormEvent) => {
    event.preventDefault();
    void run(() => auth.verifyEmailCode(digits.join('')));
  };
  const resend = async () => {
    if (await run(() => auth.resendCode())) setSeconds(RESEND_SECONDS);
  };

  return (
    <form className="account-form" onSubmit={submit} noValidate>
      <h2 className="account-title">Verify your email</h2>
      <p className="account-subtitle">We sent a 6-digit code to {email}.</p>
      <OtpBoxes digits={digits} onChange={setDigits} disabled={auth.loading} />
      <ErrorLine text={error} />
      <button type="submit" className="account-primary" disabled={!complete || auth.loading}>
        {auth.loading ? 'Verifying…' : 'Verify'}
      </button>
      <p className="account-aside">
        {seconds > 0 ? (
          `Resend code available in ${seconds}s`
        ) : (
          <>
            Didn't get the code?{' '}
            <button type="button" className="account-link" onClick={() => void resend()}>
              Resend
            </button>
          </>
        )}
      </p>
      <p className="account-aside">
        Wrong email/Already verified?{' '}
        <button type="button" className="account-link" onClick={auth.cancelSignup}>
          Go back
        </button>
      </p>
    </form>
  );
}
