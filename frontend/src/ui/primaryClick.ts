// WebKitGTK can end a right-button press with a click that reports the
// primary button (the release of a context-menu press), which would act on
// whatever lies under the user's right-click: the card below it, or the
// item of the menu that press opened. Such targets act only on a click whose
// press was made with the primary button, or on a click the keyboard made
// (detail 0: Enter or Space on a button). One press at a time, so one flag.

import type { MouseEvent } from 'react';

let pressWasPrimary = true;

/** Handlers that run `act` on a click unless its press was made with another button. */
export function onPrimaryClick(act: () => void) {
  return {
    // Mouse, not pointer, events: a pointer press is not reported while the
    // engine believes another button is still down.
    onMouseDown: (event: MouseEvent) => {
      pressWasPrimary = event.button === 0;
    },
    onClick: (event: MouseEvent) => {
      if (pressWasPrimary || event.detail === 0) act();
      pressWasPrimary = true;
    },
  };
}
