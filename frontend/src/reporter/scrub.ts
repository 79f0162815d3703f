// Removes what could identify a user from a text before it is reported. The
// backend applies the same replacements (backend/src/report/scrub.cpp), so
// a text scrubbed in either half reads the same: white space is the ASCII
// set, word characters are ASCII, and in note file names every character
// outside ASCII counts as a letter, so names in any script are caught.

const RUN = String.raw`[^ \t\n\v\f\r"'<>|]`;
const QUERY_STOP = String.raw`[^ \t\n\v\f\r"'<>?#]`;
const QUERY_RUN = String.raw`[^ \t\n\v\f\r"'<>]`;

const REPLACEMENTS: ReadonlyArray<readonly [RegExp, string]> = [
  // Sign-in secrets: callback addresses, bearer tokens, JSON Web Tokens.
  [new RegExp(String.raw`mathloom://${QUERY_RUN}*`, 'gi'), '<callback>'],
  [/bearer +[A-Za-z0-9_\-.~+/=]+/gi, 'Bearer <token>'],
  [/eyJ[A-Za-z0-9_-]*\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]*/g, '<token>'],
  [new RegExp(String.raw`[A-Za-z]:\\${RUN}*`, 'g'), '<path>'],
  [new RegExp(String.raw`/(?:Users|home|var|tmp|root|run/user|media|mnt)/${RUN}*`, 'g'), '<path>'],
  [/[A-Za-z0-9_\-. \u0080-\uFFFF]+\.mathloom/g, '<file>'],
  [/[A-Za-z0-9_.+-]+@[A-Za-z0-9_-]+\.[A-Za-z0-9_.]+/g, '<email>'],
  // Queries and fragments carry codes and tokens.
  [new RegExp(String.raw`(https?://${QUERY_STOP}+)[?#]${QUERY_RUN}*`, 'g'), '$1'],
];

export function scrubReportText(text: string): string {
  let out = text;
  for (const [pattern, replacement] of REPLACEMENTS) out = out.replace(pattern, replacement);
  return out;
}

/** The first `limit` UTF-16 units and "…" when the text is longer. */
export function cutText(text: string, limit: number): string {
  return text.length > limit ? `${text.slice(0, limit)}\u2026` : text;
}
