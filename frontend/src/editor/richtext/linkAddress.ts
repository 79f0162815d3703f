// Link addresses: kept as typed, except that a scheme other than the ones a
// link may safely open is replaced by "about:blank".

import { LinkNode } from '@lexical/link';

const ALLOWED_SCHEMES = new Set(['http', 'https', 'mailto', 'sms', 'tel']);

export const LINK_TARGET = '_blank';
export const LINK_REL = 'noopener noreferrer';

export function linkAddress(address: string): string {
  const trimmed = address.trim();
  // Browsers ignore control characters and blanks when reading a scheme.
  // eslint-disable-next-line no-control-regex
  const scheme = /^([a-z][a-z0-9+.-]*):/i.exec(trimmed.replace(/[\u0000-\u001F\u007F\s]/g, ''));
  if (scheme && !ALLOWED_SCHEMES.has(scheme[1].toLowerCase())) return 'about:blank';
  return trimmed;
}

// The framework's own check also prefixes scheme-less addresses with
// "https://", which would rewrite relative addresses such as "docs/intro" in
// the stored text; every link of a field goes through this rule instead.
LinkNode.prototype.sanitizeUrl = linkAddress;
