// While an editor page is open the backend waits for it to save before an
// update restarts the application: the page raises the guard, answers
// "update:before-restart" with the result of a forced save, and lowers the
// guard when it closes.

import { useEffect, useRef } from 'react';
import { ConfirmUpdateReady, EventsOn, SetUpdateGuard } from '../../bridge';

export const BEFORE_RESTART_EVENT = 'update:before-restart';

export function useUpdateGuard(forceSave: () => Promise<boolean>): void {
  const latestSave = useRef(forceSave);
  latestSave.current = forceSave;

  useEffect(() => {
    void SetUpdateGuard(true);
    const stopListening = EventsOn(BEFORE_RESTART_EVENT, async () => {
      let saved: boolean;
      try {
        saved = await latestSave.current();
      } catch {
        saved = false;
      }
      void ConfirmUpdateReady(saved);
    });
    return () => {
      stopListening();
      void SetUpdateGuard(false);
    };
  }, []);
}
