// Colours, gradients, font families and sizes on the selection.

import { $patchStyleText } from '@lexical/selection';
import { $getSelection, $isRangeSelection, createCommand, type LexicalEditor } from 'lexical';
import { DEFAULT_FONT_SIZE } from './fonts';
import { GRADIENTS } from './gradients';

export type StylePatch = Record<string, string | null>;

/** Sets or removes declarations on the selected text; answered by $patchSelectionStyle. */
export const PATCH_TEXT_STYLE_COMMAND = createCommand<StylePatch>('PATCH_TEXT_STYLE_COMMAND');

/** Sets (or with null removes) declarations on the selected text. Call inside an update. */
export function $patchSelectionStyle(patch: StylePatch): void {
  const selection = $getSelection();
  if ($isRangeSelection(selection)) $patchStyleText(selection, patch);
}

function patchStyle(editor: LexicalEditor | null, patch: StylePatch): void {
  editor?.dispatchCommand(PATCH_TEXT_STYLE_COMMAND, patch);
}

export function applyColor(editor: LexicalEditor | null, color: string): void {
  patchStyle(editor, { color, background: null, '-webkit-background-clip': null, 'background-clip': null });
}

export function applyGradient(editor: LexicalEditor | null, key: string): void {
  const gradient = GRADIENTS.find((g) => g.key === key);
  if (!gradient) return;
  patchStyle(editor, {
    background: gradient.background,
    '-webkit-background-clip': 'text',
    'background-clip': 'text',
    color: 'transparent',
  });
}

export function applyFontFamily(editor: LexicalEditor | null, value: string): void {
  patchStyle(editor, { 'font-family': value === '' ? null : value });
}

export function applyFontSize(editor: LexicalEditor | null, size: string): void {
  patchStyle(editor, { 'font-size': size === DEFAULT_FONT_SIZE ? null : size });
}
