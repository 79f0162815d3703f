// The skins and body fonts a note can take.

export interface SkinOption {
  readonly value: string;
  readonly label: string;
}

export interface FontOption {
  readonly value: string;
  readonly label: string;
  readonly short: string;
  /** Only for drawing the picker button itself. */
  readonly cssStack: string;
}

export const SKINS: readonly SkinOption[] = [
  { value: 'pop', label: 'Pop' },
  { value: 'formal', label: 'Formal' },
];

export const DOCUMENT_FONTS: readonly FontOption[] = [
  { value: 'sans', label: 'Sans', short: 'Aa', cssStack: "'Noto Sans TC', sans-serif" },
  { value: 'serif', label: 'Serif', short: 'Ss', cssStack: "Georgia, 'Times New Roman', serif" },
  { value: 'latex', label: 'Latex', short: 'Tt', cssStack: "'CMU Serif', serif" },
];
