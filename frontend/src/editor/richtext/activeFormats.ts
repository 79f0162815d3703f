// The formats at the active editor's selection, as the toolbars show them.

import { $isLinkNode } from '@lexical/link';
import { $isQuoteNode } from '@lexical/rich-text';
import { $findMatchingParent } from '@lexical/utils';
import { $getSelection, $isElementNode, $isRangeSelection, type ElementNode, type LexicalNode, type RangeSelection } from 'lexical';
import { DEFAULT_ACTIVE_FORMATS, type ActiveFormats } from '../context/EditorContext';
import { getDeclaration } from './cssDeclarations';
import { $getSelectedListType } from './listType';
import { $selectedDeclarationValues } from './selectionStyle';

function $alignmentAt(node: LexicalNode): string {
  for (let current: LexicalNode | null = node; current; current = current.getParent()) {
    if ($isElementNode(current)) {
      const align = current.getFormatType();
      if (align && align !== 'left') return align;
    }
  }
  return 'left';
}

/** The distinct top-level elements the selection touches. */
export function $touchedTopLevelElements(selection: RangeSelection): ElementNode[] {
  const seen = new Map<string, ElementNode>();
  for (const node of [selection.anchor.getNode(), ...selection.getNodes(), selection.focus.getNode()]) {
    if (node.getParent() === null) continue; // the root itself
    const top = node.getTopLevelElement();
    if ($isElementNode(top) && !seen.has(top.getKey())) seen.set(top.getKey(), top);
  }
  return [...seen.values()];
}

/**
 * The selection's own declaration: the style typing will use at a caret. A
 * selection over text takes its style from the text it covers.
 */
function ownDeclaration(selection: RangeSelection, property: string): string {
  return selection.isCollapsed() ? getDeclaration(selection.style, property) : '';
}

function single(values: Set<string>): string | null {
  return values.size === 1 ? [...values][0] : null;
}

function $fontFamily(selection: RangeSelection): string | null {
  const own = ownDeclaration(selection, 'font-family');
  if (own) return own;
  const values = $selectedDeclarationValues(selection, 'font-family');
  return values.size === 0 ? '' : single(values);
}

function $fontSize(selection: RangeSelection): string | null {
  const own = ownDeclaration(selection, 'font-size');
  if (own) return own;
  const values = $selectedDeclarationValues(selection, 'font-size');
  values.delete('');
  return values.size === 0 ? 'medium' : single(values);
}

function $color(selection: RangeSelection): string | null {
  const own = ownDeclaration(selection, 'color');
  if (own && own !== 'transparent') return own;
  const values = $selectedDeclarationValues(selection, 'color');
  values.delete('');
  values.delete('transparent');
  return single(values);
}

export function $computeActiveFormats(heading: string): ActiveFormats {
  const selection = $getSelection();
  if (!$isRangeSelection(selection)) return DEFAULT_ACTIVE_FORMATS;
  const touched = $touchedTopLevelElements(selection);
  const nodes = [selection.anchor.getNode(), ...selection.getNodes()];
  return {
    bold: selection.hasFormat('bold'),
    italic: selection.hasFormat('italic'),
    underline: selection.hasFormat('underline'),
    strikethrough: selection.hasFormat('strikethrough'),
    code: selection.hasFormat('code'),
    align: $alignmentAt(selection.anchor.getNode()),
    listType: $getSelectedListType(),
    quote: heading === 'paragraph' && touched.length > 0 && touched.every($isQuoteNode),
    link: nodes.some((node) => $findMatchingParent(node, $isLinkNode) !== null),
    fontFamily: $fontFamily(selection),
    fontSize: $fontSize(selection),
    color: $color(selection),
  };
}
