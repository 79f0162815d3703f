// The text node of every rich-text field: a text node that always carries a
// style string, drawn and stored with "white-space: pre-wrap" in front of it.

import {
  $applyNodeReplacement,
  $isTextNode,
  TextNode,
  type DOMConversionMap,
  type DOMConversionOutput,
  type DOMExportOutput,
  type EditorConfig,
  type LexicalEditor,
  type LexicalNode,
  type LexicalNodeReplacement,
  type NodeKey,
  type SerializedTextNode,
  type TextFormatType,
} from 'lexical';
import { joinStyles, parseDeclarations, textElementStyle, withoutWhiteSpace } from './cssDeclarations';

export const STYLED_TEXT_TYPE = 'styled-text';

// Stored text wraps the span in these, innermost first.
const EXPORT_WRAPPERS: ReadonlyArray<[TextFormatType, string]> = [
  ['italic', 'em'],
  ['bold', 'strong'],
  ['underline', 'u'],
  ['strikethrough', 's'],
  ['code', 'code'],
];

export class StyledTextNode extends TextNode {
  static getType(): string {
    return STYLED_TEXT_TYPE;
  }

  static clone(node: StyledTextNode): StyledTextNode {
    return new StyledTextNode(node.__text, node.__key);
  }

  constructor(text = '', key?: NodeKey) {
    super(text, key);
  }

  // The framework only merges, drops when empty and types into "simple" text,
  // which it recognises by the plain type name; this node is the plain text of
  // a field, so it must count as such.
  isSimpleText(): boolean {
    return this.getLatest().__mode === 0;
  }

  static importJSON(json: SerializedTextNode): StyledTextNode {
    return $createStyledTextNode().updateFromJSON(json);
  }

  static importDOM(): DOMConversionMap | null {
    const rule = (element: HTMLElement) => (hasTextStyle(element) ? { conversion: convertStyledElement, priority: 1 as const } : null);
    const map: DOMConversionMap = {};
    for (const tag of Object.keys(FORMAT_OF_TAG)) map[tag] = rule;
    return map;
  }

  createDOM(config: EditorConfig, editor?: LexicalEditor): HTMLElement {
    const dom = super.createDOM(config, editor);
    dom.style.cssText = textElementStyle(this.__style);
    return dom;
  }

  updateDOM(prevNode: this, dom: HTMLElement, config: EditorConfig): boolean {
    if (super.updateDOM(prevNode, dom, config)) return true;
    if (prevNode.__style !== this.__style) dom.style.cssText = textElementStyle(this.__style);
    return false;
  }

  exportDOM(): DOMExportOutput {
    let element: HTMLElement = document.createElement('span');
    element.textContent = this.getTextContent();
    for (const [format, tag] of EXPORT_WRAPPERS) {
      if (!this.hasFormat(format)) continue;
      const wrapper = document.createElement(tag);
      wrapper.append(element);
      element = wrapper;
    }
    element.setAttribute('style', textElementStyle(this.getStyle()));
    return { element };
  }
}

export function $createStyledTextNode(text = ''): StyledTextNode {
  return $applyNodeReplacement(new StyledTextNode(text));
}

export function $isStyledTextNode(node: LexicalNode | null | undefined): node is StyledTextNode {
  return node instanceof StyledTextNode;
}

/** Makes every plain text node the framework creates a styled-text node. */
export const STYLED_TEXT_REPLACEMENT: LexicalNodeReplacement = {
  replace: TextNode,
  with: (node: TextNode) => {
    const styled = new StyledTextNode(node.__text);
    styled.__format = node.__format;
    styled.__detail = node.__detail;
    styled.__mode = node.__mode;
    styled.__style = node.__style;
    return styled;
  },
  withKlass: StyledTextNode,
};

const FORMAT_OF_TAG: Record<string, TextFormatType | null> = {
  span: null,
  strong: 'bold',
  b: 'bold',
  em: 'italic',
  i: 'italic',
  u: 'underline',
  s: 'strikethrough',
  strike: 'strikethrough',
  sub: 'subscript',
  sup: 'superscript',
  mark: 'highlight',
  // Inline code is written as the outermost wrapper and so carries the style.
  code: 'code',
};

const STYLE_PROPERTIES = new Set(['color', 'background', 'font-family', 'font-size']);

/** Whether an element's style carries a colour, background, font or gradient of its own. */
export function hasTextStyle(element: HTMLElement): boolean {
  const style = element.getAttribute('style');
  if (!style) return false;
  return parseDeclarations(style).some(([p, v]) => STYLE_PROPERTIES.has(p) || v.includes('gradient'));
}

function convertStyledElement(element: HTMLElement): DOMConversionOutput {
  const format = FORMAT_OF_TAG[element.nodeName.toLowerCase()] ?? null;
  const style = withoutWhiteSpace(element.getAttribute('style') ?? '');
  return {
    node: null,
    forChild: (child) => {
      if (!$isTextNode(child)) return child;
      // Set rather than flip, so that a doubly wrapped format stays on.
      if (format && !child.hasFormat(format)) child.toggleFormat(format);
      if (style) child.setStyle(joinStyles(child.getStyle(), style));
      return child;
    },
  };
}
