// The appearance of the open note (font, skin, custom colours) together with
// the application defaults for new notes, the recent colours, the version and
// the error-reporting switch, all of which are read from the backend at the
// same moment. Every page makes its own store; the root element's data-font
// and data-skin attributes follow the note's font and skin.

import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import {
  AddColorToHistory,
  ClearColorHistory,
  GetAppVersion,
  GetPreferences,
  SetErrorReporting,
  UpdatePreferences,
} from '../bridge/operations';
import type { ColorHistoryResult, DefaultsResult, DocumentSettings } from '../bridge/types';

export type CustomColors = Record<string, string>;

export const DEFAULT_CUSTOM_COLORS: Readonly<CustomColors> = Object.freeze({
  custom1: '#ff0000',
  custom2: '#2563eb',
  custom3: '#8b5cf6',
  custom4: '#22c55e',
});

const COLOR_HISTORY_LENGTH = 5;

export interface DocumentSettingsState {
  defaultFont: string;
  setDefaultFont(font: string): void;
  skin: string;
  setSkin(skin: string): void;
  customColors: CustomColors;
  setCustomColors(colors: CustomColors): void;
  documentSettings: DocumentSettings;
  setDocumentSettings(settings: Partial<DocumentSettings> | null | undefined): void;
  colorHistory: string[];
  addColorToHistory(color: string): Promise<ColorHistoryResult>;
  addColorHistoryLocal(color: string): void;
  clearColorHistory(): Promise<ColorHistoryResult>;
  appDefaultSkin: string;
  appDefaultFont: string;
  updateAppPreferences(skin: string, font: string): Promise<DefaultsResult>;
  appVersion: string;
  platform: string;
  /** The library's documents folder as shown to the user; "" until known. */
  storageFolder: string;
  errorReporting: boolean;
  updateErrorReporting(enabled: boolean): Promise<void>;
}

const DocumentSettingsContext = createContext<DocumentSettingsState | null>(null);

function failureOf(error: unknown) {
  return { success: false, error: error instanceof Error ? error.message : String(error) };
}

export function DocumentSettingsProvider({ children }: { children: ReactNode }) {
  const [defaultFont, setDefaultFont] = useState('serif');
  const [skin, setSkin] = useState('formal');
  const [customColors, setCustomColors] = useState<CustomColors>({ ...DEFAULT_CUSTOM_COLORS });
  const [colorHistory, setColorHistory] = useState<string[]>([]);
  const [appDefaultSkin, setAppDefaultSkin] = useState('formal');
  const [appDefaultFont, setAppDefaultFont] = useState('serif');
  const [appVersion, setAppVersion] = useState('dev');
  const [platform, setPlatform] = useState('');
  const [storageFolder, setStorageFolder] = useState('');
  const [errorReporting, setErrorReporting] = useState(true);

  useEffect(() => {
    document.documentElement.setAttribute('data-font', defaultFont);
  }, [defaultFont]);
  useEffect(() => {
    document.documentElement.setAttribute('data-skin', skin);
  }, [skin]);

  useEffect(() => {
    let alive = true;
    GetAppVersion()
      .then((answer) => {
        if (!alive || !answer?.success) return;
        if (answer.version) setAppVersion(answer.version);
        if (typeof answer.platform === 'string') setPlatform(answer.platform);
        if (typeof answer.storageFolder === 'string') setStorageFolder(answer.storageFolder);
      })
      .catch(() => {});
    GetPreferences()
      .then((answer) => {
        if (alive && typeof answer?.errorReportingEnabled === 'boolean') setErrorReporting(answer.errorReportingEnabled);
      })
      .catch(() => {});
    (async () => {
      try {
        const answer = await GetPreferences();
        if (!alive) return;
        if (!answer?.success) throw new Error(answer?.error ?? 'no answer');
        if (Array.isArray(answer.colorHistory)) setColorHistory(answer.colorHistory);
        if (answer.defaultSkin) setAppDefaultSkin(answer.defaultSkin);
        if (answer.defaultFont) setAppDefaultFont(answer.defaultFont);
      } catch (error) {
        console.error('Failed to load preferences:', error);
      }
    })();
    return () => {
      alive = false;
    };
  }, []);

  const setDocumentSettings = useCallback((settings: Partial<DocumentSettings> | null | undefined) => {
    if (!settings) return;
    if (settings.defaultFont) setDefaultFont(settings.defaultFont);
    if (settings.skin) setSkin(settings.skin);
    if (settings.customColors) setCustomColors({ ...DEFAULT_CUSTOM_COLORS, ...settings.customColors });
  }, []);

  const addColorToHistory = useCallback(async (color: string) => {
    try {
      const answer = await AddColorToHistory(color);
      if (answer?.success) setColorHistory(answer.colorHistory ?? []);
      return answer;
    } catch (error) {
      return { ...failureOf(error), colorHistory: [] };
    }
  }, []);

  const addColorHistoryLocal = useCallback((color: string) => {
    setColorHistory((list) => [color, ...list.filter((c) => c !== color)].slice(0, COLOR_HISTORY_LENGTH));
  }, []);

  const clearColorHistory = useCallback(async () => {
    try {
      const answer = await ClearColorHistory();
      if (answer?.success) setColorHistory(answer.colorHistory ?? []);
      return answer;
    } catch (error) {
      return { ...failureOf(error), colorHistory: [] };
    }
  }, []);

  const updateAppPreferences = useCallback(async (nextSkin: string, nextFont: string) => {
    try {
      const answer = await UpdatePreferences(nextSkin, nextFont);
      if (answer?.success) {
        setAppDefaultSkin(answer.defaultSkin || 'formal');
        setAppDefaultFont(answer.defaultFont || 'serif');
      }
      return answer;
    } catch (error) {
      return { ...failureOf(error), defaultSkin: '', defaultFont: '' };
    }
  }, []);

  const updateErrorReporting = useCallback(async (enabled: boolean) => {
    setErrorReporting(enabled);
    try {
      const answer = await SetErrorReporting(enabled);
      if (typeof answer?.errorReportingEnabled === 'boolean') setErrorReporting(answer.errorReportingEnabled);
    } catch {
      // The switch keeps what the user chose; the backend is asked again next time.
    }
  }, []);

  const value = useMemo<DocumentSettingsState>(
    () => ({
      defaultFont,
      setDefaultFont,
      skin,
      setSkin,
      customColors,
      setCustomColors,
      documentSettings: { defaultFont, skin, customColors },
      setDocumentSettings,
      colorHistory,
      addColorToHistory,
      addColorHistoryLocal,
      clearColorHistory,
      appDefaultSkin,
      appDefaultFont,
      updateAppPreferences,
      appVersion,
      platform,
      storageFolder,
      errorReporting,
      updateErrorReporting,
    }),
    // The functions never change identity; only the values renew the record.
    [defaultFont, skin, customColors, colorHistory, appDefaultSkin, appDefaultFont, appVersion, platform, storageFolder, errorReporting],
  );

  return <DocumentSettingsContext.Provider value={value}>{children}</DocumentSettingsContext.Provider>;
}

export function useDocumentSettings(): DocumentSettingsState {
  const value = useContext(DocumentSettingsContext);
  if (!value) throw new Error('useDocumentSettings must be used within a DocumentSettingsProvider');
  return value;
}
