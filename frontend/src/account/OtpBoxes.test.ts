import { describe, expect, it } from 'vitest';
import { pasteDigits, typeDigit } from './OtpBoxes';

const empty = ['', '', '', '', '', ''];

describe('code boxes', () => {
  it.each([
    ['a digit moves on', 0, '7', ['7', '', '', '', '', ''], 1],
    ['only the last digit typed stays', 2, '38', ['', '', '8', '', '', ''], 3],
    ['letters are dropped', 1, 'a', empty, 1],
    ['the sixth box keeps the focus', 5, '9', ['', '', '', '', '', '9'], 5],
  ])('%s', (_name, index, typed, digits, focus) => {
    expect(typeDigit(empty, index, typed)).toEqual({ digits, focus });
  });

  it.each([
    ['six digits among other text', 'Your code: 12-34 56!', ['1', '2', '3', '4', '5', '6'], 5],
    ['more than six', '123456789', ['1', '2', '3', '4', '5', '6'], 5],
    ['fewer than six', '42', ['4', '2', '', '', '', ''], 2],
  ])('pasting %s', (_name, text, digits, focus) => {
    expect(pasteDigits(text)).toEqual({ digits, focus });
  });

  it('pasting text without digits changes nothing', () => {
    expect(pasteDigits('no digits')).toBeNull();
  });
});
