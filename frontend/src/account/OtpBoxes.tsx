// Six one-digit boxes for the e-mailed code: typing keeps the last digit
// typed and moves on, Backspace in an empty box moves back, and pasting
// fills the boxes from the first with the pasted digits.

import { useEffect, useRef, type ClipboardEvent, type KeyboardEvent } from 'react';

export const CODE_LENGTH = 6;

/** The boxes after typing `typed` into box `index`, and the box to focus. */
export function typeDigit(digits: readonly string[], index: number, typed: string): { digits: string[]; focus: number } {
  const onlyDigits = typed.replace(/[^0-9]/g, '');
  const next = [...digits];
  next[index] = onlyDigits.slice(-1);
  const focus = next[index] !== '' ? Math.min(index + 1, CODE_LENGTH - 1) : index;
  return { digits: next, focus };
}

/** The boxes after pasting `text`, and the box to focus. */
export function pasteDigits(text: string): { digits: string[]; focus: number } | null {
  const found = text.replace(/[^0-9]/g, '').slice(0, CODE_LENGTH);
  if (found === '') return null;
  const digits = Array.from({ length: CODE_LENGTH }, (_, i) => found[i] ?? '');
  return { digits, focus: Math.min(found.length, CODE_LENGTH - 1) };
}

interface OtpBoxesProps {
  digits: string[];
  onChange: (digits: string[]) => void;
  disabled?: boolean;
}

export function OtpBoxes({ digits, onChange, disabled }: OtpBoxesProps) {
  const boxes = useRef<(HTMLInputElement | null)[]>([]);
  const focusBox = (index: number) => boxes.current[index]?.focus();

  useEffect(() => {
    focusBox(0);
  }, []);

  const onKeyDown = (index: number) => (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Backspace' && digits[index] === '' && index > 0) {
      event.preventDefault();
      focusBox(index - 1);
    }
  };
  const onPaste = (event: ClipboardEvent<HTMLInputElement>) => {
    const pasted = pasteDigits(event.clipboardData.getData('text'));
    event.preventDefault();
    if (!pasted) return;
    onChange(pasted.digits);
    focusBox(pasted.focus);
  };

  return (
    <div className="otp-boxes" role="group" aria-label="Verification code">
      {digits.map((digit, index) => (
        <input
          // The boxes never reorder.
          key={index}
          ref={(element) => {
            boxes.current[index] = element;
          }}
          className="otp-digit"
          inputMode="numeric"
          autoComplete={index === 0 ? 'one-time-code' : 'off'}
          aria-label={`Digit ${index + 1}`}
          value={digit}
          disabled={disabled}
          onChange={(event) => {
            const typed = typeDigit(digits, index, event.target.value);
            onChange(typed.digits);
            focusBox(typed.focus);
          }}
          onKeyDown={onKeyDown(index)}
          onPaste={onPaste}
        />
      ))}
    </div>
  );
}
