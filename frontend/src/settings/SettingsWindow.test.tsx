import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DocumentSettingsProvider } from '../appearance/DocumentSettingsProvider';
import { installFakeBridge, type FakeHandler } from '../bridge/testing';
import { cleanup, click, render, settle } from '../testing/render';
import { diagnosticsLine } from './DiagnosticsRow';
import { SettingsButton } from './SettingsButton';
import { CLOSE_ANIMATION_MS } from './SettingsWindow';

async function mount(prefs: Record<string, unknown> = {}, handlers: Record<string, FakeHandler> = {}) {
  const bridge = installFakeBridge({
    GetAppVersion: () => ({ success: true, version: '1.2.3', platform: 'linux', arch: 'amd64', storageFolder: '~/.config/Mathloom/files/' }),
    GetPreferences: () => ({ success: true, colorHistory: [], defaultSkin: 'pop', defaultFont: 'serif', installId: '', errorReportingEnabled: true, ...prefs }),
    UpdatePreferences: (skin: string, font: string) => ({ success: true, defaultSkin: skin, defaultFont: font }),
    SetErrorReporting: (enabled: boolean) => ({ success: true, errorReportingEnabled: enabled }),
    BrowserOpenURL: () => ({ success: true }),
    GetUpdateState: () => ({ success: true, current: '1.2.3' }),
    ...handlers,
  });
  const view = await render(
    <DocumentSettingsProvider>
      <SettingsButton />
    </DocumentSettingsProvider>,
  );
  await settle();
  return { bridge, view };
}

const $ = (selector: string) => document.querySelector(selector);
const $$ = (selector: string) => [...document.querySelectorAll(selector)];
const byText = (selector: string, text: string) => $$(selector).find((e) => e.textContent?.trim() === text) ?? null;
const open = () => click($('button[aria-label="Settings"]'));

afterEach(async () => {
  await cleanup();
  vi.useRealTimers();
});

describe('settings window', () => {
  it('writes the defaults at once and keeps the other default', async () => {
    const { bridge } = await mount();
    await open();
    await click(byText('.segmented-option', 'Latex'));
    await settle();
    expect(bridge.callsOf('UpdatePreferences')).toEqual([['pop', 'latex']]);
    await click(byText('.segmented-option', 'Formal'));
    await settle();
    expect(bridge.callsOf('UpdatePreferences').at(-1)).toEqual(['formal', 'latex']);
    expect(byText('.segmented-option.active', 'Formal')).not.toBeNull();
  });

  it('marks no font when the stored one is unknown, with the highlight on the first', async () => {
    await mount({ defaultFont: 'comic' });
    await open();
    const fonts = $('[aria-label="Font"]')!;
    expect(fonts.querySelectorAll('.active')).toHaveLength(0);
    expect((fonts.querySelector('.segmented-highlight') as HTMLElement).style.transform).toBe('translateX(0%)');
  });

  it('remembers the section, closes on Escape after its animation, and not on a drag that ends outside', async () => {
    vi.useFakeTimers();
    await mount();
    await open();
    await click(byText('.settings-nav-item', 'About'));
    const dialog = $('dialog.settings-window')!;
    await act(async () => {
      dialog.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, clientX: 0, clientY: 0 }));
      dialog.dispatchEvent(new PointerEvent('pointerup', { bubbles: true, clientX: 900, clientY: 900 }));
      vi.advanceTimersByTime(CLOSE_ANIMATION_MS);
    });
    expect($('dialog.settings-window')).not.toBeNull();

    await act(async () => {
      dialog.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    });
    expect($('dialog.settings-window.closing')).not.toBeNull();
    await act(async () => vi.advanceTimersByTime(CLOSE_ANIMATION_MS));
    expect($('dialog.settings-window')).toBeNull();

    await open();
    expect(byText('.settings-nav-item.active', 'About')).not.toBeNull();
    expect($('#settings-about-heading')).not.toBeNull();
  });

  it('shows the about section: version, switch, updates row, links and storage', async () => {
    const { bridge } = await mount();
    await open();
    await click(byText('.settings-nav-item', 'About'));
    expect($('.settings-version')?.textContent).toBe('Version 1.2.3');
    expect($('[data-testid="updates-line"]')?.textContent).toBe('Up to date (v1.2.3)');
    expect($('.settings-storage')?.textContent).toBe('Storage: ~/.config/Mathloom/files/');
    const toggle = $('[role="switch"]')!;
    expect(toggle.getAttribute('aria-checked')).toBe('true');
    await click(toggle);
    await settle();
    expect(bridge.callsOf('SetErrorReporting')).toEqual([[false]]);
    expect(toggle.getAttribute('aria-checked')).toBe('false');
    expect(toggle.classList.contains('on')).toBe(false);
    await click(byText('.settings-link', 'Privacy Policy'));
    expect(bridge.callsOf('BrowserOpenURL')).toEqual([['https://mathloom.example/privacy-policy.html']]);
  });

  it('checks for updates from the Updates row and opens the download page of a newer release', async () => {
    let answer: Record<string, unknown> = { success: true, current: '1.2.3', error: 'manifest http 404' };
    const { bridge } = await mount({}, { CheckForUpdate: () => answer });
    await open();
    await click(byText('.settings-nav-item', 'About'));
    await click(byText('.settings-button', 'Check'));
    await settle();
    expect($('[data-testid="updates-line"]')?.textContent).toBe('Check failed');
    expect($$('.settings-sublabel-error').map((e) => e.textContent)).toEqual(['Check failed', 'manifest http 404']);
    expect(bridge.callsOf('BrowserOpenURL')).toEqual([]);
    answer = { success: true, current: '1.2.3', latest: '1.3.0', hasUpdate: true, downloadUrl: 'https://mathloom.example/download.html' };
    await click(byText('.settings-button', 'Check'));
    await settle();
    expect($('[data-testid="updates-line"]')?.textContent).toBe('v1.3.0 available');
    expect(bridge.callsOf('BrowserOpenURL')).toEqual([['https://mathloom.example/download.html']]);
  });

  it.each([
    [{ status: 'idle' }, 'Uploads your local log so we can debug a specific issue.'],
    [{ status: 'sending' }, 'Uploading\u2026'],
    [{ status: 'error' }, 'Something went wrong. Try again later.'],
    [{ status: 'done', answer: { success: true, uploaded: true, reportId: 'abcd1234', path: 'p' } }, 'Sent. Reference: abcd1234'],
    [
      { status: 'done', answer: { success: true, uploaded: false, reason: 'queued (offline)', reportId: 'abcd1234', path: 'p' } },
      'Saved locally (queued (offline)) \u2014 reference: abcd1234',
    ],
    [{ status: 'done', answer: { success: true, uploaded: false, reportId: 'abcd1234', path: 'p' } }, 'Saved locally (upload failed) \u2014 reference: abcd1234'],
  ] as const)('diagnostics line for %j', (state, line) => {
    expect(diagnosticsLine(state as Parameters<typeof diagnosticsLine>[0])).toBe(line);
  });

  it('sends diagnostics: disabled while sending, then done; a failed call shows the error line', async () => {
    let answer: (value: unknown) => void = () => {};
    const { bridge } = await mount({}, { SendDiagnostics: () => new Promise((resolve) => (answer = resolve)) });
    await open();
    await click(byText('.settings-nav-item', 'About'));
    const button = () => byText('.settings-button', 'Send') ?? byText('.settings-button', 'Send again');
    await click(button());
    expect($('[data-testid="diagnostics-line"]')?.textContent).toBe('Uploading\u2026');
    expect(button()).toHaveProperty('disabled', true);
    await act(async () => answer({ success: true, uploaded: true, reportId: 'ref12345', path: '/x' }));
    await settle();
    expect($('[data-testid="diagnostics-line"]')?.textContent).toBe('Sent. Reference: ref12345');
    expect(button()?.textContent).toBe('Send again');
    bridge.handlers.SendDiagnostics = () => Promise.reject(new Error('bridge down'));
    await click(button());
    await settle();
    expect($('[data-testid="diagnostics-line"]')?.textContent).toBe('Something went wrong. Try again later.');
  });
});
