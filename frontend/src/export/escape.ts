// Exported pages carry no content policy of their own and travel to other
// people, so every piece of a note that reaches the page is either escaped
// (attribute values, the title, plain texts) or sanitised (rich-text HTML).

import { sanitizeFieldHtml } from '../editor/richtext/viewHtml';
import { isImageSource } from '../editor/blocks/figureRules';

const ESCAPES: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#039;' };

/** The five characters that could end a text or an attribute value, escaped. */
export function escapeHtml(text: string): string {
  return text.replace(/[&<>"']/g, (c) => ESCAPES[c]);
}

/** A stored rich-text field as safe HTML; anything but a text counts as empty. */
export function richText(value: unknown): string {
  return typeof value === 'string' && value !== '' ? sanitizeFieldHtml(value) : '';
}

/** A field's plain text for places that take text only. */
export function plainText(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

/** Block ids go into ids and links only when they are whole numbers. */
export function numericId(id: unknown): number | null {
  return typeof id === 'number' && Number.isSafeInteger(id) ? id : null;
}

/**
 * A figure's image address when it may be shown: the editor's image-source
 * rule, and never an address that runs script (a relative name such as
 * "javascript:x//a.png" passes the file-name test, so schemes are checked too).
 */
export function figureSource(content: unknown): string | null {
  if (!isImageSource(content)) return null;
  const scheme = /^\s*([a-z][a-z0-9+.-]*):/i.exec(content)?.[1]?.toLowerCase();
  if (scheme === undefined) return content;
  if (scheme === 'http' || scheme === 'https' || scheme === 'blob') return content;
  return scheme === 'data' && /^data:image\//i.test(content) ? content : null;
}

/** A block type as a class name: letters, digits and hyphens only. */
export function classToken(type: string): string {
  const token = type.replace(/[^A-Za-z0-9_-]/g, '-');
  return token === '' ? 'unknown' : token;
}
