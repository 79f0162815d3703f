// Gradient text and the colour the caret takes in it.

import { getDeclaration } from './cssDeclarations';

export interface GradientStyle {
  key: string;
  title: string;
  background: string;
  caretColor: string;
}

export const GRADIENTS: readonly GradientStyle[] = Object.freeze([
  { key: 'gradient-blue-purple', title: 'Blue to Purple', background: 'linear-gradient(135deg, #3b82f6, #8b5cf6)', caretColor: '#6b5cf6' },
  { key: 'gradient-red-orange', title: 'Red to Orange', background: 'linear-gradient(135deg, #ef4444, #f97316)', caretColor: '#ef4444' },
  { key: 'gradient-green-blue', title: 'Green to Blue', background: 'linear-gradient(135deg, #22c55e, #3b82f6)', caretColor: '#22c55e' },
  { key: 'gradient-gold', title: 'Gold', background: 'linear-gradient(135deg, #f59e0b, #d97706)', caretColor: '#f59e0b' },
]);

export const CUSTOM_GRADIENT_KEY = 'custom-gradient';
export const CUSTOM_GRADIENT_CARET = '#8b5cf6';

const normalize = (value: string) => value.replace(/\s+/g, '').toLowerCase();

/** The colour stops of a gradient, in order, as normalized text. */
function colourStops(background: string): string[] {
  return normalize(background).match(/#[0-9a-f]{3,8}|rgba?\([^)]*\)|hsla?\([^)]*\)/g) ?? [];
}

export function gradientKeyOf(background: string): string {
  const stops = colourStops(background).join(',');
  return GRADIENTS.find((g) => colourStops(g.background).join(',') === stops)?.key ?? CUSTOM_GRADIENT_KEY;
}

export type TextColour = { kind: 'gradient'; key: string } | { kind: 'color'; value: string };

/** The colour a text style shows: its gradient, else its colour; null when it has neither. */
export function textColourOf(style: string): TextColour | null {
  const background = getDeclaration(style, 'background');
  if (background.includes('gradient')) return { kind: 'gradient', key: gradientKeyOf(background) };
  const color = getDeclaration(style, 'color');
  if (color && color !== 'transparent') return { kind: 'color', value: normalize(color) };
  return null;
}

export function caretColourOf(colour: TextColour | null): string {
  if (!colour) return '';
  if (colour.kind === 'color') return colour.value;
  return GRADIENTS.find((g) => g.key === colour.key)?.caretColor ?? CUSTOM_GRADIENT_CARET;
}
