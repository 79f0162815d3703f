// Applying, removing and reading links on the selection.

import { $isLinkNode, $toggleLink } from '@lexical/link';
import { $findMatchingParent } from '@lexical/utils';
import { $getSelection, $isRangeSelection, createCommand, type LexicalEditor } from 'lexical';
import { LINK_REL, LINK_TARGET, linkAddress } from './linkAddress';

/** Links or unlinks the selection; answered by $applyLink. */
export const APPLY_LINK_COMMAND = createCommand<string>('APPLY_LINK_COMMAND');

export function applyLink(editor: LexicalEditor | null, address: string): void {
  editor?.dispatchCommand(APPLY_LINK_COMMAND, address);
}

/** Links the selection to `address` (trimmed), or unlinks it when the address is blank. Call inside an update. */
export function $applyLink(address: string): void {
  const trimmed = address.trim();
  if (trimmed === '') $toggleLink(null);
  else $toggleLink({ url: linkAddress(trimmed), target: LINK_TARGET, rel: LINK_REL });
}

export function $getCurrentLink(): string {
  const selection = $getSelection();
  if (!$isRangeSelection(selection)) return '';
  for (const node of [selection.anchor.getNode(), ...selection.getNodes()]) {
    const link = $isLinkNode(node) ? node : $findMatchingParent(node, $isLinkNode);
    if ($isLinkNode(link)) return link.getURL();
  }
  return '';
}

export function getCurrentLink(editor: LexicalEditor | null): string {
  return editor ? editor.getEditorState().read(() => $getCurrentLink()) : '';
}
