import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DocumentSettingsProvider, useDocumentSettings, type DocumentSettingsState } from './DocumentSettingsProvider';
import { installFakeBridge, type FakeHandler } from '../bridge/testing';
import { cleanup, render, settle } from '../testing/render';
import { AppPreferencesProvider } from './AppPreferencesProvider';
import { useSaveCycle } from '../editor/save/useSaveCycle';

let store: DocumentSettingsState;
function Capture() {
  store = useDocumentSettings();
  return null;
}

const NO_BLOCKS: never[] = [];

const preferences = {
  success: true,
  colorHistory: ['#111111'],
  defaultSkin: 'pop',
  defaultFont: 'latex',
  installId: 'x',
  errorReportingEnabled: false,
};

async function mount(handlers: Record<string, FakeHandler> = {}) {
  const bridge = installFakeBridge({
    GetAppVersion: () => ({ success: true, version: '1.2.3', platform: 'linux', arch: 'amd64' }),
    GetPreferences: () => preferences,
    ...handlers,
  });
  await render(
    <DocumentSettingsProvider>
      <Capture />
    </DocumentSettingsProvider>,
  );
  await settle();
  return bridge;
}

afterEach(cleanup);

describe('DocumentSettingsProvider', () => {
  it('fails outside its provider with the message naming both', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await expect(render(<Capture />)).rejects.toThrow(
      'useDocumentSettings must be used within a DocumentSettingsProvider',
    );
    error.mockRestore();
  });

  it('loads version, platform and preferences from the backend', async () => {
    await mount();
    expect(store).toMatchObject({
      appVersion: '1.2.3',
      platform: 'linux',
      colorHistory: ['#111111'],
      appDefaultSkin: 'pop',
      appDefaultFont: 'latex',
      errorReporting: false,
      // the open note keeps the initial look until a note's settings are applied
      defaultFont: 'serif',
      skin: 'formal',
    });
    expect(document.documentElement.getAttribute('data-font')).toBe('serif');
    expect(document.documentElement.getAttribute('data-skin')).toBe('formal');
  });

  it('keeps the initial values and logs when the preferences cannot be read', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await mount({ GetAppVersion: () => ({ success: false }), GetPreferences: () => Promise.reject(new Error('down')) });
    expect(store).toMatchObject({ appVersion: 'dev', platform: '', appDefaultSkin: 'formal', appDefaultFont: 'serif', errorReporting: true, colorHistory: [] });
    expect(error.mock.calls[0][0]).toBe('Failed to load preferences:');
    error.mockRestore();
  });

  it('updateAppPreferences takes the answered defaults, falling back when they are empty', async () => {
    const bridge = await mount({
      UpdatePreferences: (skin: string, font: string) => ({ success: true, defaultSkin: skin === 'pop' ? 'pop' : '', defaultFont: font === 'sans' ? 'sans' : '' }),
    });
    await act(async () => {
      expect(await store.updateAppPreferences('pop', 'sans')).toMatchObject({ success: true });
    });
    expect([store.appDefaultSkin, store.appDefaultFont]).toEqual(['pop', 'sans']);
    await act(async () => {
      await store.updateAppPreferences('x', 'y');
    });
    expect([store.appDefaultSkin, store.appDefaultFont]).toEqual(['formal', 'serif']);
    expect(bridge.callsOf('UpdatePreferences')).toEqual([['pop', 'sans'], ['x', 'y']]);
  });

  it('updateAppPreferences leaves the defaults alone on failure and answers the failure', async () => {
    await mount({ UpdatePreferences: () => ({ success: false, error: 'locked' }) });
    let answer;
    await act(async () => {
      answer = await store.updateAppPreferences('formal', 'sans');
    });
    expect(answer).toEqual({ success: false, error: 'locked' });
    expect([store.appDefaultSkin, store.appDefaultFont]).toEqual(['pop', 'latex']);
  });

  it('setDocumentSettings overlays stored colours on the defaults and ignores empty members', async () => {
    await mount();
    await act(async () => store.setDocumentSettings({ defaultFont: 'latex', skin: '', customColors: { custom2: '#000000' } }));
    expect(store.documentSettings).toEqual({
      defaultFont: 'latex',
      skin: 'formal',
      customColors: { custom1: '#ff0000', custom2: '#000000', custom3: '#8b5cf6', custom4: '#22c55e' },
    });
    expect(document.documentElement.getAttribute('data-font')).toBe('latex');
    await act(async () => store.setSkin('pop'));
    expect(document.documentElement.getAttribute('data-skin')).toBe('pop');
  });

  it('the local colour history moves a repeat to the front and keeps five', async () => {
    await mount();
    await act(async () => {
      for (const c of ['#1', '#2', '#3', '#4', '#5']) store.addColorHistoryLocal(c);
      store.addColorHistoryLocal('#3');
    });
    expect(store.colorHistory).toEqual(['#3', '#5', '#4', '#2', '#1']);
    await act(async () => store.addColorHistoryLocal('#6'));
    expect(store.colorHistory).toEqual(['#6', '#3', '#5', '#4', '#2']);
  });

  it('the backend colour history is taken only from successful answers', async () => {
    const bridge = await mount({
      AddColorToHistory: (color: string) => (color === '#bad' ? { success: false, error: 'invalid colour' } : { success: true, colorHistory: [color, '#111111'] }),
      ClearColorHistory: () => ({ success: true }),
    });
    await act(async () => {
      await store.addColorToHistory('#222222');
    });
    expect(store.colorHistory).toEqual(['#222222', '#111111']);
    await act(async () => {
      expect(await store.addColorToHistory('#bad')).toEqual({ success: false, error: 'invalid colour' });
    });
    expect(store.colorHistory).toEqual(['#222222', '#111111']);
    await act(async () => {
      await store.clearColorHistory();
    });
    expect(store.colorHistory).toEqual([]);
    expect(bridge.callsOf('AddColorToHistory')).toEqual([['#222222'], ['#bad']]);
  });

  it('updateErrorReporting flips at once and then takes the backend answer', async () => {
    let answer!: (value: unknown) => void;
    await mount({ SetErrorReporting: () => new Promise((resolve) => (answer = resolve)) });
    let pending!: Promise<void>;
    await act(async () => {
      pending = store.updateErrorReporting(true);
    });
    expect(store.errorReporting).toBe(true);
    await act(async () => {
      answer({ success: true, errorReportingEnabled: false });
      await pending;
    });
    expect(store.errorReporting).toBe(false);
  });

  it('pages under one application root share a single load of the preferences', async () => {
    const bridge = installFakeBridge({ GetAppVersion: () => ({ success: true, version: '1' }), GetPreferences: () => preferences });
    await render(
      <AppPreferencesProvider>
        <DocumentSettingsProvider>
          <Capture />
        </DocumentSettingsProvider>
        <DocumentSettingsProvider>
          <span />
        </DocumentSettingsProvider>
      </AppPreferencesProvider>,
    );
    await settle();
    expect(bridge.callsOf('GetPreferences')).toHaveLength(1);
    expect(store.colorHistory).toEqual(['#111111']);
  });

  it('renews the saved record only when the note itself changes, so a new recent colour saves nothing', async () => {
    vi.useFakeTimers();
    try {
      const bridge = installFakeBridge({
        GetAppVersion: () => ({ success: true, version: '1' }),
        GetPreferences: () => preferences,
        AddColorToHistory: (color: string) => ({ success: true, colorHistory: [color] }),
        UpdatePreferences: () => ({ success: true, defaultSkin: 'pop', defaultFont: 'sans' }),
        SaveFile: () => ({ success: true, fileId: 'f' }),
        SetUpdateGuard: () => ({ success: true }),
      });
      function SavingPage() {
        store = useDocumentSettings();
        useSaveCycle({ path: '/n.mathloom', fileId: 'f', fileName: 'N', blocks: NO_BLOCKS, settings: store.documentSettings });
        return null;
      }
      await render(
        <DocumentSettingsProvider>
          <SavingPage />
        </DocumentSettingsProvider>,
      );
      await act(() => vi.advanceTimersByTimeAsync(2000));
      expect(bridge.callsOf('SaveFile')).toHaveLength(1);
      const record = store.documentSettings;

      await act(async () => {
        await store.addColorToHistory('#123456');
        store.addColorHistoryLocal('#abcdef');
        await store.updateAppPreferences('pop', 'sans');
      });
      await act(() => vi.advanceTimersByTimeAsync(5000));
      expect(store.colorHistory).toEqual(['#abcdef', '#123456']);
      expect(store.documentSettings).toBe(record);
      expect(bridge.callsOf('SaveFile')).toHaveLength(1);

      await act(async () => store.setSkin('pop'));
      await act(() => vi.advanceTimersByTimeAsync(2000));
      expect(bridge.callsOf('SaveFile')).toHaveLength(2);
      expect(bridge.callsOf('SaveFile')[1][2]).toMatchObject({ skin: 'pop' });
    } finally {
      vi.useRealTimers();
    }
  });
});
