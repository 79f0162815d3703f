// The colour panel's history rules: the shown list, and the picker's wait
// before a colour it moves through counts as chosen.

/** How long the picker must rest before its colour enters the shown history. */
export const PICKER_HISTORY_DELAY_MS = 400;

/**
 * Calls `add` with the picker's colour once it has rested for the delay; a
 * newer movement restarts the wait, and `cancel` drops it. WebKitGTK's
 * picker is a native dialog that may report one colour or a stream of them
 * while it is open: either way only the colour it rests on is recorded.
 */
export class PickerHistoryDebounce {
  private timer: ReturnType<typeof setTimeout> | null = null;

  constructor(
    private readonly add: (color: string) => void,
    private readonly delayMs = PICKER_HISTORY_DELAY_MS,
  ) {}

  moved(color: string): void {
    this.cancel();
    this.timer = setTimeout(() => {
      this.timer = null;
      this.add(color);
    }, this.delayMs);
  }

  cancel(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }
}
