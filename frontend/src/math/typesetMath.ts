// Typesets the LaTeX written between delimiters in rendered HTML with KaTeX.
// The scan is the one KaTeX's auto-render extension performs (earliest left
// delimiter, first matching delimiter in list order, braces protect the right
// delimiter), wrapped in the escaped-dollar pass. It is done here rather than
// by auto-render so that a formula failing for a reason other than a parse
// error stays as its source while the rest of the text is still typeset.

import katex, { type KatexOptions } from 'katex';
import { FIELD_DELIMITERS, splitMath, type Delimiter } from './delimiters';
import { ESCAPE_PLACEHOLDER, protectEscapedDollars, restoreEscapedDollars } from './escapes';
import { trustFieldCommand } from './trust';

export const MATH_ERROR_COLOR = '#ef4444';

const SKIPPED_TAGS = new Set(['script', 'noscript', 'style', 'textarea', 'pre', 'code', 'option']);
const TYPESET_CLASS = 'katex';

export interface TypesetOptions {
  delimiters: readonly Delimiter[];
  /** Passed to KaTeX for every formula; displayMode comes from the delimiter. */
  katex?: KatexOptions;
  /** Elements with one of these classes are not descended into. */
  ignoredClasses?: readonly string[];
}

export const FIELD_KATEX_OPTIONS: Readonly<KatexOptions> = Object.freeze({
  throwOnError: false,
  errorColor: MATH_ERROR_COLOR,
  trust: trustFieldCommand,
});

function isSkipped(element: Element, ignoredClasses: readonly string[]): boolean {
  if (SKIPPED_TAGS.has(element.nodeName.toLowerCase())) return true;
  const list = element.classList;
  return list.contains(TYPESET_CLASS) || ignoredClasses.some((c) => list.contains(c));
}

function eachTextNode(root: Element, ignoredClasses: readonly string[], visit: (node: Text) => void, skip: boolean) {
  for (let child = root.firstChild; child; child = child.nextSibling) {
    if (child.nodeType === Node.TEXT_NODE) visit(child as Text);
    else if (child.nodeType === Node.ELEMENT_NODE && !(skip && isSkipped(child as Element, ignoredClasses)))
      eachTextNode(child as Element, ignoredClasses, visit, skip);
  }
}

// Fields are typeset again after every display, mostly with the same
// formulas: typeset output is kept per set of options and reused while no
// macro is defined, since a macro can change what a later formula means.
const MAX_CACHED_FORMULAS = 2000;
const formulaCache = new WeakMap<object, Map<string, HTMLElement>>();

/** Forgets every kept formula (for measuring the first display). */
export function clearTypesetCache(options: object): void {
  formulaCache.delete(options);
}

const hasMacros = (options: KatexOptions) => Object.keys(options.macros ?? {}).length > 0;

function renderFormula(latex: string, raw: string, display: boolean, options: KatexOptions, cacheKey: object | undefined): Node {
  const key = (display ? 'D' : 'I') + latex;
  const cache = cacheKey && !hasMacros(options) ? formulaCache.get(cacheKey) : undefined;
  const kept = cache?.get(key);
  if (kept) return kept.cloneNode(true);
  const span = document.createElement('span');
  try {
    katex.render(latex, span, { ...options, displayMode: display });
  } catch {
    // Parse errors are drawn by KaTeX itself; anything else keeps the source.
    return document.createTextNode(raw);
  }
  if (cacheKey && !hasMacros(options)) {
    let entries = formulaCache.get(cacheKey);
    if (!entries) formulaCache.set(cacheKey, (entries = new Map()));
    if (entries.size >= MAX_CACHED_FORMULAS) entries.clear();
    entries.set(key, span.cloneNode(true) as HTMLElement);
  }
  return span;
}

/**
 * Typesets the children of `element` from `start` on. With `more`, stops
 * after a child once `more()` answers false and answers the child to go on
 * from; answers null once every child is done.
 */
function typesetChildren(
  element: Element,
  options: TypesetOptions,
  katexOptions: KatexOptions,
  start: ChildNode | null = element.firstChild,
  more?: () => boolean,
): ChildNode | null {
  const cacheKey = options.katex;
  let child = start;
  while (child) {
    if (child.nodeType === Node.TEXT_NODE) {
      let text = child.textContent ?? '';
      const run: ChildNode[] = [child];
      let next = child.nextSibling;
      while (next && next.nodeType === Node.TEXT_NODE) {
        text += next.textContent ?? '';
        run.push(next);
        next = next.nextSibling;
      }
      const pieces = splitMath(text, options.delimiters);
      if (pieces.length !== 1 || pieces[0].type !== 'text') {
        const fragment = document.createDocumentFragment();
        for (const piece of pieces) {
          fragment.append(
            piece.type === 'text'
              ? document.createTextNode(piece.text)
              : renderFormula(piece.latex, piece.raw, piece.display, katexOptions, cacheKey),
          );
        }
        for (const node of run.slice(1)) node.remove();
        element.replaceChild(fragment, child);
      }
      child = next;
    } else {
      if (child.nodeType === Node.ELEMENT_NODE && !isSkipped(child as Element, options.ignoredClasses ?? [])) {
        typesetChildren(child as Element, options, katexOptions);
      }
      child = child.nextSibling;
    }
    if (more && child && !more()) return child;
  }
  return null;
}

/**
 * Typesets the mathematics below `element` in place. One macro table serves
 * the whole pass, so a \gdef in one formula reaches the later ones.
 */
export function typesetMath(element: Element, options: TypesetOptions): void {
  typesetMathInSteps(element, options)(() => true);
}

/**
 * The same pass, done in steps, for a caller that spreads a long one over
 * several tasks: each call of the answered function typesets top-level
 * children of `element` for as long as `more()` answers true (at least one),
 * and answers whether any is left. The element must not change in between.
 */
export function typesetMathInSteps(element: Element, options: TypesetOptions): (more: () => boolean) => boolean {
  const ignored = options.ignoredClasses ?? [];
  eachTextNode(
    element,
    ignored,
    (node) => {
      const text = node.data;
      if (text.includes('\\$')) {
        const protectedText = protectEscapedDollars(text, options.delimiters);
        if (protectedText !== text) node.data = protectedText;
      }
    },
    true,
  );
  const katexOptions: KatexOptions = { ...options.katex, macros: { ...(options.katex?.macros ?? {}) } };
  let next: ChildNode | null = element.firstChild;
  return (more) => {
    next = typesetChildren(element, options, katexOptions, next, more);
    if (next) return true;
    eachTextNode(
      element,
      ignored,
      (node) => {
        if (node.data.includes(ESCAPE_PLACEHOLDER)) node.data = restoreEscapedDollars(node.data);
      },
      false,
    );
    return false;
  };
}

/** The pass run after every display of a rich-text field. */
export function typesetField(element: Element): void {
  element.normalize();
  typesetMath(element, { delimiters: FIELD_DELIMITERS, katex: FIELD_KATEX_OPTIONS });
}
