// The font families and sizes text can be given.

export interface FontOption {
  label: string;
  value: string;
}

export const FONT_FAMILIES: readonly FontOption[] = Object.freeze([
  { label: 'Default', value: '' },
  { label: 'Arial', value: 'Arial' },
  { label: 'Times New Roman', value: '"Times New Roman"' },
  { label: 'Courier New', value: '"Courier New"' },
  { label: 'Georgia', value: 'Georgia' },
]);

export const FONT_SIZES = Object.freeze(['x-small', 'small', 'medium', 'large', 'x-large', 'xx-large'] as const);

/** "medium" is the size text has without a declaration. */
export const DEFAULT_FONT_SIZE = 'medium';

/** The font list, plus the current family when it is not one of them. */
export function getFontOptions(current: string | null): FontOption[] {
  const options = [...FONT_FAMILIES];
  if (current && !options.some((o) => o.value === current)) {
    options.push({ label: `${current} (not in library)`, value: current });
  }
  return options;
}
