import { afterEach, describe, expect, it } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../bridge/testing';
import { cleanup, click, render, settle } from '../testing/render';
import { UpdateBanner } from './UpdateBanner';

const offer = {
  success: true,
  current: '1.0.2',
  latest: '1.0.3',
  hasUpdate: true,
  verified: true,
  canSelfUpdate: true,
  installerUrl: 'http://127.0.0.1/MathloomSetup-1.0.3.run',
  downloadUrl: 'https://mathloom.example/download.html',
  notes: ['<img src=x onerror=alert(1)>', 'two', 'three', 'four', 'five'],
};

const $ = (selector: string) => document.querySelector(selector);
const buttons = () => [...document.querySelectorAll('.update-banner button')].map((b) => b.textContent);
const button = (label: string) => [...document.querySelectorAll('.update-banner button')].find((b) => b.textContent === label) ?? null;

async function mount(state: unknown = offer, handlers = {}) {
  const bridge = installFakeBridge({
    GetUpdateState: () => state,
    DownloadUpdate: () => ({ success: true, version: '1.0.3', size: 10 }),
    CancelUpdateDownload: () => ({ success: true }),
    SkipUpdateVersion: (v: string) => ({ success: true, skipVersion: v }),
    BrowserOpenURL: () => ({ success: true }),
    ...handlers,
  });
  const view = await render(<UpdateBanner />);
  await settle();
  return { bridge, view };
}

const emit = async (bridge: FakeBridge, event: string, data?: unknown) => {
  bridge.emit(event, data);
  await settle();
};

afterEach(cleanup);

describe('the update banner', () => {
  it('offers a release, downloads it with progress and then offers the restart', async () => {
    const { bridge } = await mount();
    expect($('.update-banner-title')?.textContent).toBe('Mathloom 1.0.3 is available');
    expect([...document.querySelectorAll('.update-banner-notes li')].map((li) => li.textContent)).toEqual([
      '<img src=x onerror=alert(1)>',
      'two',
      'three',
    ]);
    expect($('.update-banner-notes img')).toBeNull();
    expect($('.update-banner-sub')?.textContent).toBe('You are on 1.0.2.');
    expect(buttons()).toEqual(['Update now', 'Recheck', 'Later', 'Skip this version']);

    await click(button('Update now'));
    await settle();
    expect(bridge.callsOf('DownloadUpdate')).toHaveLength(1);
    expect(buttons()).toEqual(['Cancel']);
    await emit(bridge, 'update:progress', { percent: 42, received: 42, total: 100 });
    expect($('.update-banner-percent')?.textContent).toBe('42%');
    expect(($('.update-banner-progress-fill') as HTMLElement).style.width).toBe('42%');
    await emit(bridge, 'update:ready', { version: '1.0.3', path: '/x', size: 100 });
    expect($('.update-banner-progress')).toBeNull();
    expect(buttons()).toEqual(['Restart & update']);
  });

  it('shows a refused restart with the way to the download page', async () => {
    const { bridge } = await mount(offer, {
      ApplyUpdateAndRestart: () => ({ success: false, error: 'failed to launch the installer: x', manualReinstall: true, downloadUrl: 'https://mathloom.example/download.html' }),
    });
    await emit(bridge, 'update:ready', { size: 1 });
    await click(button('Restart & update'));
    await settle();
    expect($('.update-banner-error')?.textContent).toContain('failed to launch the installer: x');
    await click(button('Open download page'));
    await settle();
    expect(bridge.callsOf('BrowserOpenURL')).toEqual([['https://mathloom.example/download.html']]);
    expect((button('Restart & update') as HTMLButtonElement).disabled).toBe(false);
  });

  it('goes away on "Skip this version" until a newer offer, and has neither for a mandatory one', async () => {
    const { bridge } = await mount();
    await click(button('Skip this version'));
    await settle();
    expect(bridge.callsOf('SkipUpdateVersion')).toEqual([['1.0.3']]);
    expect($('.update-banner')).toBeNull();
    await emit(bridge, 'update:available', { ...offer, latest: '1.0.4', mandatory: true });
    expect($('.update-banner-badge')?.textContent).toBe('Required');
    expect(buttons()).toEqual(['Update now', 'Recheck']);
  });

  it('sends an unverified offer to the download page, never to an address of another kind', async () => {
    const { bridge } = await mount({ ...offer, verified: false });
    await click(button('Download'));
    await emit(bridge, 'update:available', { ...offer, verified: false, downloadUrl: 'file:///etc/passwd' });
    await click(button('Download'));
    await settle();
    expect(bridge.callsOf('BrowserOpenURL')).toEqual([['https://mathloom.example/download.html']]);
    expect(bridge.callsOf('DownloadUpdate')).toEqual([]);
  });

  it('says when an update took effect, and removes only its own subscriptions', async () => {
    const { bridge, view } = await mount({ success: true, current: '1.0.3' });
    expect($('.update-banner')).toBeNull();
    await emit(bridge, 'update:completed', { version: '1.0.3', from: '1.0.2' });
    expect($('.update-banner-title')?.textContent).toBe('Mathloom was updated to 1.0.3');
    let heard = 0;
    const off = bridge.subscribe('update:ready', () => heard++);
    await view.unmount();
    bridge.emit('update:ready', {});
    expect(heard).toBe(1);
    off();
  });
});
