import { describe, expect, it } from 'vitest';
import {
  DEFAULT_DOWNLOAD_PAGE,
  browserAddress,
  initialUpdateState,
  isOfferVisible,
  mainButton,
  otherButtons,
  settingsStatusLine,
  updateReducer,
  visibleNotes,
  type UpdateAction,
  type UpdateControllerState,
  type UpdateInfo,
} from './updateRules';

const offer: UpdateInfo = {
  success: true,
  current: '1.0.2',
  latest: '1.0.3',
  hasUpdate: true,
  verified: true,
  canSelfUpdate: true,
  installerUrl: 'http://127.0.0.1/MathloomSetup-1.0.3.run',
  downloadUrl: 'https://mathloom.example/download.html',
};
const withOffer = (extra: Partial<UpdateControllerState> = {}, info: Partial<UpdateInfo> = {}): UpdateControllerState => ({
  ...initialUpdateState,
  info: { ...offer, ...info },
  ...extra,
});
const run = (state: UpdateControllerState, ...actions: UpdateAction[]) => actions.reduce(updateReducer, state);

describe('the update controller state', () => {
  it.each<[string, UpdateControllerState, UpdateAction, Partial<UpdateControllerState>]>([
    ['an offer clears "Later" and, when verified, the error', withOffer({ hidden: true, error: { message: 'x' } }), { type: 'available', payload: offer }, { hidden: false, error: null }],
    ['a verified offer keeps the failed installation', withOffer({ error: { message: 'x', manualReinstall: true } }), { type: 'available', payload: offer }, { error: { message: 'x', manualReinstall: true } }],
    ['an unverified offer keeps the error', withOffer({ error: { message: 'x' } }), { type: 'available', payload: { ...offer, verified: false } }, { error: { message: 'x' } }],
    ['an offer without payload changes nothing', withOffer({ hidden: true }), { type: 'available', payload: undefined }, { hidden: true }],
    ['progress', withOffer({ downloading: true }), { type: 'progress', payload: { percent: 40, received: 4, total: 10 } }, { progress: { percent: 40, received: 4, total: 10 } }],
    ['ready', withOffer({ downloading: true }), { type: 'ready', payload: { size: 7 } }, { downloading: false, ready: true, progress: { percent: 100, received: 7, total: 7 } }],
    ['ready without a size', withOffer({ downloading: true }), { type: 'ready', payload: undefined }, { progress: { percent: 100, received: 0, total: 0 } }],
    ['a download error', withOffer({ downloading: true, applying: true }), { type: 'error', payload: { error: 'checksum mismatch' } },
      { downloading: false, applying: false, error: { message: 'checksum mismatch', manualReinstall: false, downloadUrl: DEFAULT_DOWNLOAD_PAGE } }],
    ['an installer that cannot start', withOffer({ ready: true, applying: true }), { type: 'error', payload: { success: false, error: 'failed to launch the installer: x', manualReinstall: true, downloadUrl: 'https://d' } },
      { applying: false, ready: true, error: { message: 'failed to launch the installer: x', manualReinstall: true, downloadUrl: 'https://d' } }],
    ['an error without text', withOffer(), { type: 'error', payload: {} }, { error: { message: 'Update failed', manualReinstall: false, downloadUrl: DEFAULT_DOWNLOAD_PAGE } }],
    ['an update that did not take effect', withOffer({ ready: true }), { type: 'failed', payload: { message: 'update did not apply' } },
      { ready: false, error: { message: 'update did not apply', manualReinstall: true, downloadUrl: DEFAULT_DOWNLOAD_PAGE } }],
    ['a download refused at its start', withOffer(), { type: 'downloadRefused', message: 'no verified update available' }, { downloading: false, error: { message: 'no verified update available' } }],
    ['the completed notice', initialUpdateState, { type: 'completed', payload: { version: '1.0.3', from: '1.0.2' } }, { completed: '1.0.3' }],
  ])('%s', (_, before, action, expected) => {
    expect(updateReducer(before, action)).toMatchObject(expected);
  });

  it('starts a download from a clean slate and ends it on cancel', () => {
    const started = run(withOffer({ error: { message: 'old' } }), { type: 'downloadStarted' });
    expect(started).toMatchObject({ downloading: true, error: null, progress: { percent: 0, received: 0, total: 0 } });
    expect(run(started, { type: 'cancelled' }).downloading).toBe(false);
  });
});

describe('what the banner shows', () => {
  it.each<[string, UpdateControllerState, boolean]>([
    ['an offer', withOffer(), true],
    ['no newer release', withOffer({}, { hasUpdate: false }), false],
    ['a skipped release', withOffer({}, { skipped: true }), false],
    ['after "Later"', withOffer({ hidden: true }), false],
    ['nothing known', initialUpdateState, false],
  ])('%s: visible %s', (_, state, visible) => {
    expect(isOfferVisible(state)).toBe(visible);
  });

  it.each<[string, UpdateControllerState, string, string | null, boolean]>([
    ['cannot self-update', withOffer({}, { canSelfUpdate: false }), 'Download', 'Recheck', true],
    ['not verified', withOffer({}, { verified: false }), 'Download', 'Recheck', true],
    ['no installer address', withOffer({}, { installerUrl: '' }), 'Download', 'Recheck', true],
    ['can self-update', withOffer(), 'Update now', 'Recheck', true],
    ['mandatory', withOffer({}, { mandatory: true }), 'Update now', 'Recheck', false],
    ['checking', withOffer({ checking: true }), 'Update now', 'Checking\u2026', true],
    ['an error shown', withOffer({ error: { message: 'x' } }), 'Update now', 'Retry', true],
    ['downloading', withOffer({ downloading: true }), 'Cancel', null, false],
    ['ready', withOffer({ ready: true }), 'Restart & update', null, false],
    ['restarting', withOffer({ ready: true, applying: true }), 'Restarting\u2026', null, false],
  ])('%s: %s', (_, state, main, recheck, later) => {
    expect(mainButton(state).label).toBe(main);
    expect(otherButtons(state)).toEqual({ recheck, later });
  });

  it('lists at most three notes, and none unless they are a list', () => {
    expect(visibleNotes({ notes: ['a', 'b', 'c', 'd', 'e'] })).toEqual(['a', 'b', 'c']);
    expect(visibleNotes({ notes: null })).toEqual([]);
    expect(visibleNotes({ notes: 'a' })).toEqual([]);
  });
});

describe('the settings row and the browser', () => {
  it.each<[string, UpdateInfo | null, boolean, string]>([
    ['checking', { ...offer }, true, 'Checking\u2026'],
    ['an update', { ...offer }, false, 'v1.0.3 available'],
    ['a failed check', { current: '1.0.2', error: 'manifest http 404' }, false, 'Check failed'],
    ['the placeholder', { success: true, current: '1.0.2' }, false, 'Up to date (v1.0.2)'],
    ['nothing yet', null, false, 'Not checked yet'],
  ])('%s', (_, info, checking, line) => {
    expect(settingsStatusLine(info, checking)).toBe(line);
  });

  it.each([
    ['https://mathloom.example/download.html', 'https://mathloom.example/download.html'],
    ['http://127.0.0.1:9/x', 'http://127.0.0.1:9/x'],
    ['file:///etc/passwd', null],
    ['javascript:alert(1)', null],
    ['mailto:a@b.c', null],
    ['not an address', null],
    [undefined, null],
  ])('%s opens as %s', (url, opened) => {
    expect(browserAddress(url)).toBe(opened);
  });
});
