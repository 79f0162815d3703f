// The update controller: one per view that uses it (the banner, the settings
// window's Updates row), each with its own state and its own subscriptions,
// removed exactly when the view goes.

import { useCallback, useEffect, useMemo, useReducer, useRef } from 'react';
import {
  ApplyUpdateAndRestart,
  BrowserOpenURL,
  CancelUpdateDownload,
  CheckForUpdate,
  DownloadUpdate,
  EventsOn,
  GetUpdateState,
  SkipUpdateVersion,
} from '../bridge';
import {
  browserAddress,
  canInstallItself,
  initialUpdateState,
  isOfferVisible,
  updateReducer,
  type UpdateAction,
  type UpdateControllerState,
  type UpdateInfo,
} from './updateRules';

const EVENTS = {
  'update:available': 'available',
  'update:progress': 'progress',
  'update:ready': 'ready',
  'update:error': 'error',
  'update:failed': 'failed',
  'update:completed': 'completed',
} as const;

export interface UpdateController extends UpdateControllerState {
  visible: boolean;
  selfUpdate: boolean;
  check(): Promise<UpdateInfo | null>;
  download(): Promise<void>;
  cancel(): Promise<void>;
  apply(): Promise<void>;
  skip(version: string): void;
  later(): void;
  clearError(): void;
  dismissCompleted(): void;
}

const message = (error: unknown) => (error instanceof Error ? error.message : String(error));

/** Opens a web address in the system browser; anything but http and https is ignored. */
export function openInBrowser(url: string | undefined): void {
  const address = browserAddress(url);
  if (address) void BrowserOpenURL(address);
}

/**
 * `listen`: the events this view reacts to. The banner hears the start-up
 * outcome too ("update:completed"); the settings row does not need it.
 */
export function useUpdateController(listen: { completed: boolean } = { completed: false }): UpdateController {
  const [state, dispatchNow] = useReducer(updateReducer, initialUpdateState);
  const alive = useRef(true);
  const dispatch = useCallback((action: UpdateAction) => {
    if (alive.current) dispatchNow(action);
  }, []);

  useEffect(() => {
    alive.current = true;
    const offs = Object.entries(EVENTS)
      .filter(([event]) => listen.completed || event !== 'update:completed')
      .map(([event, type]) => EventsOn(event, (payload) => dispatch({ type, payload })));
    // Subscribed first: the backend hands a held start-up outcome to the first caller.
    // A failed call answers no state (its failures are ignored).
    void GetUpdateState().then((answer) => {
      if (typeof answer?.current === 'string') dispatch({ type: 'info', info: answer as UpdateInfo });
    });
    return () => {
      alive.current = false;
      for (const off of offs) off();
    };
  }, [dispatch, listen.completed]);

  const check = useCallback(async (): Promise<UpdateInfo | null> => {
    dispatch({ type: 'checking', checking: true });
    try {
      const answer = (await CheckForUpdate()) as UpdateInfo;
      dispatch({ type: 'info', info: answer });
      return answer;
    } catch (error) {
      dispatch({ type: 'showError', message: message(error) });
      return null;
    } finally {
      dispatch({ type: 'checking', checking: false });
    }
  }, [dispatch]);

  const download = useCallback(async () => {
    dispatch({ type: 'downloadStarted' });
    try {
      const answer = await DownloadUpdate();
      if (answer?.success !== true) dispatch({ type: 'downloadRefused', message: answer?.error || 'Cannot start download' });
    } catch (error) {
      dispatch({ type: 'downloadRefused', message: message(error) });
    }
  }, [dispatch]);

  const cancel = useCallback(async () => {
    await CancelUpdateDownload().catch(() => undefined);
    dispatch({ type: 'cancelled' });
  }, [dispatch]);

  const apply = useCallback(async () => {
    dispatch({ type: 'applyStarted' });
    try {
      const answer = await ApplyUpdateAndRestart();
      if (answer?.success === false) {
        dispatch({
          type: 'applyRefused',
          error: { message: answer.error || 'Update failed', manualReinstall: answer.manualReinstall === true, downloadUrl: answer.downloadUrl },
        });
      }
    } catch (error) {
      dispatch({ type: 'applyRefused', error: { message: message(error) } });
    }
  }, [dispatch]);

  const skip = useCallback(
    (version: string) => {
      dispatch({ type: 'hide' });
      void SkipUpdateVersion(version).catch(() => undefined);
    },
    [dispatch],
  );
  const later = useCallback(() => dispatch({ type: 'hide' }), [dispatch]);
  const clearError = useCallback(() => dispatch({ type: 'clearError' }), [dispatch]);
  const dismissCompleted = useCallback(() => dispatch({ type: 'dismissCompleted' }), [dispatch]);

  return useMemo(
    () => ({
      ...state,
      visible: isOfferVisible(state),
      selfUpdate: canInstallItself(state.info),
      check,
      download,
      cancel,
      apply,
      skip,
      later,
      clearError,
      dismissCompleted,
    }),
    [state, check, download, cancel, apply, skip, later, clearError, dismissCompleted],
  );
}
