// The appearance of the open note (font, skin, custom colours), one store per
// page, read together with the application preferences through
// useDocumentSettings. The root element's data-font and data-skin attributes
// follow the note's font and skin. The `documentSettings` record, which the
// save cycle watches, is renewed only when one of the note's own values
// changes: a new recent colour or new application defaults never rewrite the
// open note.

import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import type { DocumentSettings } from '../bridge/types';
import { AppPreferencesProvider, useOptionalAppPreferences, type AppPreferences } from './AppPreferencesProvider';

export type CustomColors = Record<string, string>;

export const DEFAULT_CUSTOM_COLORS: Readonly<CustomColors> = Object.freeze({
  custom1: '#ff0000',
  custom2: '#2563eb',
  custom3: '#8b5cf6',
  custom4: '#22c55e',
});

export const INITIAL_FONT = 'serif';
export const INITIAL_SKIN = 'formal';

export interface NoteAppearance {
  defaultFont: string;
  setDefaultFont(font: string): void;
  skin: string;
  setSkin(skin: string): void;
  customColors: CustomColors;
  setCustomColors(colors: CustomColors): void;
  documentSettings: DocumentSettings;
  setDocumentSettings(settings: Partial<DocumentSettings> | null | undefined): void;
}

export type DocumentSettingsState = NoteAppearance & AppPreferences;

const NoteAppearanceContext = createContext<NoteAppearance | null>(null);

function NoteAppearanceProvider({ children }: { children: ReactNode }) {
  const [defaultFont, setDefaultFont] = useState(INITIAL_FONT);
  const [skin, setSkin] = useState(INITIAL_SKIN);
  const [customColors, setCustomColors] = useState<CustomColors>({ ...DEFAULT_CUSTOM_COLORS });

  useEffect(() => {
    document.documentElement.setAttribute('data-font', defaultFont);
  }, [defaultFont]);
  useEffect(() => {
    document.documentElement.setAttribute('data-skin', skin);
  }, [skin]);

  const setDocumentSettings = useCallback((settings: Partial<DocumentSettings> | null | undefined) => {
    if (!settings) return;
    if (settings.defaultFont) setDefaultFont(settings.defaultFont);
    if (settings.skin) setSkin(settings.skin);
    if (settings.customColors) setCustomColors({ ...DEFAULT_CUSTOM_COLORS, ...settings.customColors });
  }, []);

  const documentSettings = useMemo<DocumentSettings>(
    () => ({ defaultFont, skin, customColors }),
    [defaultFont, skin, customColors],
  );

  const value = useMemo<NoteAppearance>(
    () => ({ defaultFont, setDefaultFont, skin, setSkin, customColors, setCustomColors, documentSettings, setDocumentSettings }),
    [defaultFont, skin, customColors, documentSettings, setDocumentSettings],
  );
  return <NoteAppearanceContext.Provider value={value}>{children}</NoteAppearanceContext.Provider>;
}

/**
 * A page's document settings store. The application preferences come from the
 * application root's AppPreferencesProvider; a page rendered without one (a
 * component test) gets a preferences store of its own.
 */
export function DocumentSettingsProvider({ children }: { children: ReactNode }) {
  const outer = useOptionalAppPreferences();
  const page = <NoteAppearanceProvider>{children}</NoteAppearanceProvider>;
  return outer ? page : <AppPreferencesProvider>{page}</AppPreferencesProvider>;
}

/** Only the open note's appearance; its readers do not render again when the preferences change. */
export function useNoteAppearance(): NoteAppearance {
  const value = useContext(NoteAppearanceContext);
  if (!value) throw new Error('useDocumentSettings must be used within a DocumentSettingsProvider');
  return value;
}

export function useDocumentSettings(): DocumentSettingsState {
  const note = useContext(NoteAppearanceContext);
  const preferences = useOptionalAppPreferences();
  if (!note || !preferences) throw new Error('useDocumentSettings must be used within a DocumentSettingsProvider');
  return useMemo(() => ({ ...preferences, ...note }), [preferences, note]);
}
