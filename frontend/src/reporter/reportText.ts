// Turning console calls and thrown values into report texts.

/** Console texts that are never reported. */
export function isIgnoredConsoleText(text: string): boolean {
  return (
    text.includes('[reporter]') ||
    /ResizeObserver loop/i.test(text) ||
    // React's notice in development builds recommending its developer tools.
    text.includes('Download the React DevTools')
  );
}

function argumentText(value: unknown): string {
  if (value instanceof Error) return value.message;
  if (typeof value === 'string') return value;
  if (value === null) return 'null';
  if (value === undefined) return 'undefined';
  if (typeof value === 'object') {
    try {
      return JSON.stringify(value) ?? '[object]';
    } catch {
      return '[object]';
    }
  }
  return String(value);
}

/** A console call's arguments joined with single spaces. */
export function consoleCallText(args: readonly unknown[]): string {
  return args.map(argumentText).join(' ');
}

/** The message and stack of a reported value; an empty message means nothing to report. */
export function describeValue(value: unknown): { message: string; stack: string } {
  if (value instanceof Error) {
    let message = value.message;
    if (!message) {
      try {
        message = String(value);
      } catch {
        message = 'Unknown error';
      }
    }
    return { message, stack: value.stack ?? '' };
  }
  if (typeof value === 'string') return { message: value, stack: '' };
  try {
    return { message: String(value), stack: '' };
  } catch {
    return { message: 'Unknown error', stack: '' };
  }
}
