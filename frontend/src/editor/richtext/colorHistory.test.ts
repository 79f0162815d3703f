import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PICKER_HISTORY_DELAY_MS, PickerHistoryDebounce } from './colorHistory';

// The shown history as the preferences keep it locally: newest first, unique, at most 5.
function shownHistory() {
  let list: string[] = [];
  const addLocal = (color: string) => {
    list = [color, ...list.filter((c) => c !== color)].slice(0, 5);
  };
  return { addLocal, list: () => list };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('picker history debounce', () => {
  it.each<[string, [number, string][], string[]]>([
    ['a single pick enters after the delay', [[0, 'pick:#111111']], ['#111111']],
    ['a stream of movements records only where it rests', [[0, 'pick:#111111'], [100, 'pick:#222222'], [350, 'pick:#333333']], ['#333333']],
    ['a preset within the delay goes first at once, the pick after its delay', [[0, 'pick:#111111'], [100, 'preset:#ef4444']], ['#111111', '#ef4444']],
    ['closing the panel drops a pending pick', [[0, 'pick:#111111'], [200, 'close']], []],
    ['movements further apart than the delay are both recorded', [[0, 'pick:#111111'], [PICKER_HISTORY_DELAY_MS + 1, 'pick:#222222']], ['#222222', '#111111']],
  ])('%s', async (_, steps, expected) => {
    const history = shownHistory();
    const debounce = new PickerHistoryDebounce(history.addLocal);
    let now = 0;
    const seenAfterPreset: string[][] = [];
    for (const [at, action] of steps) {
      await vi.advanceTimersByTimeAsync(at - now);
      now = at;
      const [kind, color] = action.split(':');
      if (kind === 'pick') debounce.moved(color);
      else if (kind === 'preset') {
        history.addLocal(color);
        seenAfterPreset.push(history.list());
      } else debounce.cancel();
    }
    await vi.advanceTimersByTimeAsync(PICKER_HISTORY_DELAY_MS * 3);
    expect(history.list()).toEqual(expected);
    // A preset is first the moment it is chosen.
    for (const seen of seenAfterPreset) expect(seen[0]).toBe('#ef4444');
  });

  it('waits the whole delay after the last movement', async () => {
    const history = shownHistory();
    const debounce = new PickerHistoryDebounce(history.addLocal);
    debounce.moved('#abcdef');
    await vi.advanceTimersByTimeAsync(PICKER_HISTORY_DELAY_MS - 1);
    expect(history.list()).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(history.list()).toEqual(['#abcdef']);
  });
});
