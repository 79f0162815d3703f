// Which KaTeX commands that need trust (\href, \url, \includegraphics, \html…)
// may run in a field: everything, except addresses with a scheme other than
// http, https or mailto.

import type { TrustContext } from 'katex';

const ALLOWED_PROTOCOLS = new Set(['http', 'https', 'mailto', '_relative']);

export function trustFieldCommand(context: TrustContext): boolean {
  if (!('url' in context)) return true;
  // KaTeX names an address without a scheme "_relative" and a malformed one null.
  return context.protocol != null && ALLOWED_PROTOCOLS.has(context.protocol.toLowerCase());
}
