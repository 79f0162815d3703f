// The "last opened" line of a note card.

const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

const relative = new Intl.RelativeTimeFormat('en', { numeric: 'auto' });

/** Relative wording up to a week back, then the local date as day-month-year without padding. */
export function lastOpenedText(time: string, now: number = Date.now()): string {
  if (!time) return 'Not opened yet';
  const then = new Date(time);
  const at = then.getTime();
  if (Number.isNaN(at)) return time;
  const ago = now - at;
  if (ago < MINUTE) return 'Just now';
  if (ago < HOUR) return relative.format(-Math.floor(ago / MINUTE), 'minute');
  if (ago < DAY) return relative.format(-Math.floor(ago / HOUR), 'hour');
  if (ago < 7 * DAY) return relative.format(-Math.floor(ago / DAY), 'day');
  return `${then.getDate()}-${then.getMonth() + 1}-${then.getFullYear()}`;
}
