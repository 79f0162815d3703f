// What the application keeps across pages and reads from the backend once:
// the defaults for new notes, the recent colours, the version and platform,
// and the error-reporting switch. Mounted once at the application root; a
// note's own appearance lives in each page's DocumentSettingsProvider.

import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import {
  AddColorToHistory,
  ClearColorHistory,
  GetAppVersion,
  GetPreferences,
  SetErrorReporting,
  UpdatePreferences,
} from '../bridge/operations';
import type { ColorHistoryResult, DefaultsResult } from '../bridge/types';

const COLOR_HISTORY_LENGTH = 5;

export interface AppPreferences {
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

const AppPreferencesContext = createContext<AppPreferences | null>(null);

function failureOf(error: unknown) {
  return { success: false, error: error instanceof Error ? error.message : String(error) };
}

export function AppPreferencesProvider({ children }: { children: ReactNode }) {
  const [colorHistory, setColorHistory] = useState<string[]>([]);
  const [appDefaultSkin, setAppDefaultSkin] = useState('formal');
  const [appDefaultFont, setAppDefaultFont] = useState('serif');
  const [appVersion, setAppVersion] = useState('dev');
  const [platform, setPlatform] = useState('');
  const [storageFolder, setStorageFolder] = useState('');
  const [errorReporting, setErrorReporting] = useState(true);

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
    (async () => {
      try {
        const answer = await GetPreferences();
        if (!alive) return;
        if (typeof answer?.errorReportingEnabled === 'boolean') setErrorReporting(answer.errorReportingEnabled);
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

  const value = useMemo<AppPreferences>(
    () => ({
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
    [colorHistory, appDefaultSkin, appDefaultFont, appVersion, platform, storageFolder, errorReporting],
  );

  return <AppPreferencesContext.Provider value={value}>{children}</AppPreferencesContext.Provider>;
}

/** The application preferences, or null outside an AppPreferencesProvider. */
export function useOptionalAppPreferences(): AppPreferences | null {
  return useContext(AppPreferencesContext);
}

export function useAppPreferences(): AppPreferences {
  const value = useContext(AppPreferencesContext);
  if (!value) throw new Error('useAppPreferences must be used within an AppPreferencesProvider');
  return value;
}
