// A paragraph block's heading applies to its whole text: top-level paragraphs
// and headings take the block's level, or all become paragraphs.

import { $createHeadingNode, $isHeadingNode, type HeadingTagType } from '@lexical/rich-text';
import { $createParagraphNode, $getRoot, $isParagraphNode, type ElementNode, type LexicalNode } from 'lexical';

export type FieldHeading = 'paragraph' | HeadingTagType;

export function isHeadingLevel(heading: string): heading is HeadingTagType {
  return /^h[1-6]$/.test(heading);
}

function $replaceKeepingLayout(node: ElementNode, replacement: ElementNode): ElementNode {
  replacement.setFormat(node.getFormatType());
  replacement.setIndent(node.getIndent());
  replacement.setDirection(node.getDirection());
  return node.replace(replacement, true);
}

/** The top-level element as it should be under `heading`, replaced when it is not. */
export function $shapeTopLevelNode(node: LexicalNode, heading: string): void {
  if (isHeadingLevel(heading)) {
    if ($isParagraphNode(node) || ($isHeadingNode(node) && node.getTag() !== heading)) {
      $replaceKeepingLayout(node, $createHeadingNode(heading));
    }
  } else if ($isHeadingNode(node) || isPlainElement(node)) {
    $replaceKeepingLayout(node as ElementNode, $createParagraphNode());
  }
}

function isPlainElement(node: LexicalNode): boolean {
  // Element nodes of the base kind, as the importer makes for unknown block tags.
  return node.getType() === 'element';
}

export function $shapeHeadings(heading: string): void {
  for (const node of $getRoot().getChildren()) $shapeTopLevelNode(node, heading);
}
