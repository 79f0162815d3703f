// The blocks the palette offers, in its two groups.

export interface PaletteEntry {
  readonly type: string;
  readonly label: string;
}

export const PALETTE_GROUPS: readonly { readonly label: string; readonly entries: readonly PaletteEntry[] }[] = [
  {
    label: 'basics',
    entries: [
      { type: 'paragraph', label: 'Paragraph' },
      { type: 'definition', label: 'Definition' },
      { type: 'theorem', label: 'Theorem' },
      { type: 'example', label: 'Example' },
      { type: 'hint', label: 'Hint' },
      { type: 'figure', label: 'Figure' },
      { type: 'divider', label: 'Divider' },
    ],
  },
  {
    label: 'interactive',
    entries: [
      { type: 'geogebra', label: 'Geogebra' },
      { type: 'multiple-choice', label: 'Multiple Choice' },
      { type: 'collapsible', label: 'Collapsible' },
    ],
  },
];
