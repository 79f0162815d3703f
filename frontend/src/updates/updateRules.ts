// What the interface knows about the current release offer and the download,
// as plain data and pure functions: the controller hook feeds backend events
// and answers into `updateReducer`; the banner and the settings row render
// from the derived values.

import { WEBSITE_URL } from '../settings/links';

/** The update state map of the backend (GetUpdateState, CheckForUpdate, "update:available"). */
export interface UpdateInfo {
  success?: boolean;
  current?: string;
  latest?: string;
  hasUpdate?: boolean;
  mandatory?: boolean;
  skipped?: boolean;
  verified?: boolean;
  canSelfUpdate?: boolean;
  installerUrl?: string;
  sha256?: string;
  size?: number;
  downloadUrl?: string;
  notes?: unknown;
  publishedAt?: string;
  checkedAt?: string;
  error?: string;
  payload?: string;
}

export interface UpdateProgress {
  percent: number;
  received: number;
  total: number;
}

export interface UpdateError {
  message: string;
  manualReinstall?: boolean;
  downloadUrl?: string;
}

export interface UpdateControllerState {
  info: UpdateInfo | null;
  hidden: boolean;
  checking: boolean;
  downloading: boolean;
  progress: UpdateProgress | null;
  ready: boolean;
  applying: boolean;
  error: UpdateError | null;
  /** The version an update just brought ("update:completed"), until dismissed. */
  completed: string | null;
}

export const initialUpdateState: UpdateControllerState = {
  info: null,
  hidden: false,
  checking: false,
  downloading: false,
  progress: null,
  ready: false,
  applying: false,
  error: null,
  completed: null,
};

/** The website's human download page. */
export const DEFAULT_DOWNLOAD_PAGE = `${WEBSITE_URL}/download.html`;

export type UpdateAction =
  | { type: 'available'; payload: unknown }
  | { type: 'progress'; payload: unknown }
  | { type: 'ready'; payload: unknown }
  | { type: 'error'; payload: unknown }
  | { type: 'failed'; payload: unknown }
  | { type: 'completed'; payload: unknown }
  | { type: 'info'; info: UpdateInfo }
  | { type: 'checking'; checking: boolean }
  | { type: 'downloadStarted' }
  | { type: 'downloadRefused'; message: string }
  | { type: 'showError'; message: string }
  | { type: 'cancelled' }
  | { type: 'applyStarted' }
  | { type: 'applyRefused'; error: UpdateError }
  | { type: 'hide' }
  | { type: 'clearError' }
  | { type: 'dismissCompleted' };

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const count = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

export function updateReducer(state: UpdateControllerState, action: UpdateAction): UpdateControllerState {
  switch (action.type) {
    case 'available': {
      if (!isRecord(action.payload)) return state;
      const info = action.payload as UpdateInfo;
      // A verified offer replaces a failed check or download, but not the
      // news that the last installation failed, which only the user dismisses.
      const keep = info.verified !== true || state.error?.manualReinstall === true;
      return { ...state, info, hidden: false, error: keep ? state.error : null };
    }
    case 'progress': {
      if (!isRecord(action.payload)) return state;
      const p = action.payload;
      return { ...state, progress: { percent: count(p.percent), received: count(p.received), total: count(p.total) } };
    }
    case 'ready': {
      const size = isRecord(action.payload) ? count(action.payload.size) : 0;
      return { ...state, downloading: false, ready: true, progress: { percent: 100, received: size, total: size } };
    }
    case 'error': {
      const p = isRecord(action.payload) ? action.payload : {};
      return {
        ...state,
        downloading: false,
        applying: false,
        error: {
          message: text(p.error) || 'Update failed',
          manualReinstall: p.manualReinstall === true,
          downloadUrl: text(p.downloadUrl) || DEFAULT_DOWNLOAD_PAGE,
        },
      };
    }
    case 'failed': {
      if (!isRecord(action.payload)) return state;
      const p = action.payload;
      return {
        ...state,
        downloading: false,
        applying: false,
        ready: false,
        error: {
          message: text(p.message) || 'Update failed',
          manualReinstall: true,
          downloadUrl: text(p.downloadUrl) || DEFAULT_DOWNLOAD_PAGE,
        },
      };
    }
    case 'completed':
      return isRecord(action.payload) ? { ...state, completed: text(action.payload.version) || '' } : state;
    case 'info':
      return { ...state, info: action.info };
    case 'checking':
      return action.checking ? { ...state, checking: true, error: null } : { ...state, checking: false };
    case 'downloadStarted':
      return { ...state, error: null, progress: { percent: 0, received: 0, total: 0 }, downloading: true };
    case 'downloadRefused':
      return { ...state, downloading: false, error: { message: action.message } };
    case 'showError':
      return { ...state, error: { message: action.message } };
    case 'cancelled':
      return { ...state, downloading: false };
    case 'applyStarted':
      return { ...state, applying: true, error: null };
    case 'applyRefused':
      return { ...state, applying: false, error: action.error };
    case 'hide':
      return { ...state, hidden: true };
    case 'clearError':
      return { ...state, error: null };
    case 'dismissCompleted':
      return { ...state, completed: null };
  }
}

/** The banner offers the release. */
export const isOfferVisible = (s: UpdateControllerState): boolean =>
  s.info !== null && s.info.hasUpdate === true && s.info.skipped !== true && !s.hidden;

/** This installation may download and install the release itself. */
export const canInstallItself = (info: UpdateInfo | null): boolean =>
  info !== null && info.canSelfUpdate === true && info.verified === true && !!info.installerUrl;

/** The first three release notes, when the notes are a list of texts. */
export const visibleNotes = (info: UpdateInfo | null): string[] =>
  Array.isArray(info?.notes) ? info.notes.filter((n): n is string => typeof n === 'string').slice(0, 3) : [];

export type MainButton =
  | { kind: 'restart'; label: 'Restart & update' | 'Restarting\u2026'; disabled: boolean }
  | { kind: 'cancel'; label: 'Cancel' }
  | { kind: 'download'; label: 'Update now' }
  | { kind: 'open'; label: 'Download' };

export function mainButton(s: UpdateControllerState): MainButton {
  if (s.ready) return { kind: 'restart', label: s.applying ? 'Restarting\u2026' : 'Restart & update', disabled: s.applying };
  if (s.downloading) return { kind: 'cancel', label: 'Cancel' };
  if (canInstallItself(s.info)) return { kind: 'download', label: 'Update now' };
  return { kind: 'open', label: 'Download' };
}

/** The quiet buttons beside the main one; none while downloading or ready. */
export function otherButtons(s: UpdateControllerState): { recheck: string | null; later: boolean } {
  if (s.ready || s.downloading) return { recheck: null, later: false };
  const recheck = s.error ? 'Retry' : s.checking ? 'Checking\u2026' : 'Recheck';
  return { recheck, later: s.info?.mandatory !== true };
}

/** The status line of the settings window's Updates row. */
export function settingsStatusLine(info: UpdateInfo | null, checking: boolean): string {
  if (checking) return 'Checking\u2026';
  if (info?.hasUpdate === true) return `v${info.latest ?? ''} available`;
  if (info?.error) return 'Check failed';
  if (info?.current) return `Up to date (v${info.current})`;
  return 'Not checked yet';
}

/** Only web addresses leave for the system browser. */
export function browserAddress(url: string | undefined): string | null {
  if (!url) return null;
  try {
    const parsed = new URL(url);
    return parsed.protocol === 'http:' || parsed.protocol === 'https:' ? parsed.href : null;
  } catch {
    return null;
  }
}
