import { describe, expect, it } from 'vitest';
import { lastOpenedText } from './relativeTime';

const now = new Date(2025, 10, 20, 12, 0, 0).getTime();
const ago = (ms: number) => new Date(now - ms).toISOString();
const S = 1000;
const M = 60 * S;
const H = 60 * M;
const D = 24 * H;

describe('lastOpenedText', () => {
  it.each([
    ['never opened', '', 'Not opened yet'],
    ['in the future', ago(-5 * M), 'Just now'],
    ['just now', ago(0), 'Just now'],
    ['59.999 seconds', ago(60 * S - 1), 'Just now'],
    ['60 seconds', ago(60 * S), '1 minute ago'],
    ['90 seconds', ago(90 * S), '1 minute ago'],
    ['just under an hour', ago(H - 1), '59 minutes ago'],
    ['one hour', ago(H), '1 hour ago'],
    ['just under a day', ago(D - 1), '23 hours ago'],
    ['one day', ago(D), 'yesterday'],
    ['30 hours', ago(30 * H), 'yesterday'],
    ['two days', ago(2 * D), '2 days ago'],
    ['just under a week', ago(7 * D - 1), '6 days ago'],
  ])('%s', (_name, time, expected) => {
    expect(lastOpenedText(time, now)).toBe(expected);
  });

  it('from seven days on shows the local date as day-month-year without padding', () => {
    expect(lastOpenedText(ago(7 * D), now)).toBe('13-11-2025');
    expect(lastOpenedText(new Date(2025, 10, 3, 9, 30).toISOString(), now)).toBe('3-11-2025');
    expect(lastOpenedText(new Date(2024, 0, 5, 23, 59).toISOString(), now)).toBe('5-1-2024');
  });

  it('reads the backend form with a numeric offset', () => {
    expect(lastOpenedText('2025-11-20T10:00:00+00:00', Date.parse('2025-11-20T12:00:00Z'))).toBe('2 hours ago');
  });
});
