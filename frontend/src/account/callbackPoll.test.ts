import { describe, expect, it, vi } from 'vitest';
import { createCallbackPoll } from './callbackPoll';

// A wait that resolves when the test says so, one tick at a time.
function manualClock() {
  const waiting: (() => void)[] = [];
  return {
    wait: () => new Promise<void>((resolve) => waiting.push(resolve)),
    async tick() {
      const next = waiting.shift();
      expect(next, 'nobody waits').toBeDefined();
      next?.();
      for (let i = 0; i < 5; i++) await Promise.resolve();
    },
    get waiters() {
      return waiting.length;
    },
  };
}

describe('callback poll', () => {
  it('runs once however often it is started, and stops at the first address', async () => {
    const clock = manualClock();
    const answers = ['', 'mathloom://auth?code=1'];
    const fetchPending = vi.fn(async () => answers.shift() ?? '');
    const onAddress = vi.fn(() => true);
    const poll = createCallbackPoll({ fetchPending, onAddress, wait: clock.wait });
    poll.start();
    poll.start();
    expect(clock.waiters).toBe(1);
    await clock.tick();
    await clock.tick();
    expect(fetchPending).toHaveBeenCalledTimes(2);
    expect(onAddress).toHaveBeenCalledExactlyOnceWith('mathloom://auth?code=1');
    expect(poll.running).toBe(false);
    expect(clock.waiters).toBe(0);
    // A later start polls anew.
    poll.start();
    expect(clock.waiters).toBe(1);
  });

  it('keeps waiting after an address it ignored', async () => {
    const clock = manualClock();
    const answers = ['mathloom://forged#access_token=x', 'mathloom://auth?code=2'];
    const onAddress = vi.fn((address: string) => address.includes('code='));
    const poll = createCallbackPoll({ fetchPending: async () => answers.shift() ?? '', onAddress, wait: clock.wait });
    poll.start();
    await clock.tick();
    expect(poll.running).toBe(true);
    await clock.tick();
    expect(onAddress).toHaveBeenCalledTimes(2);
    expect(poll.running).toBe(false);
  });

  it('counts a failed call as nothing and gives up after its attempts', async () => {
    const clock = manualClock();
    const fetchPending = vi.fn(async () => {
      throw new Error('bridge gone');
    });
    const onAddress = vi.fn(() => true);
    const poll = createCallbackPoll({ fetchPending, onAddress, wait: clock.wait, attempts: 3 });
    poll.start();
    for (let i = 0; i < 3; i++) await clock.tick();
    expect(fetchPending).toHaveBeenCalledTimes(3);
    expect(onAddress).not.toHaveBeenCalled();
    expect(poll.running).toBe(false);
    expect(clock.waiters).toBe(0);
  });

  it('a stopped poll asks nothing more', async () => {
    const clock = manualClock();
    const fetchPending = vi.fn(async () => '');
    const poll = createCallbackPoll({ fetchPending, onAddress: vi.fn(() => true), wait: clock.wait });
    poll.start();
    poll.stop();
    await clock.tick();
    expect(fetchPending).not.toHaveBeenCalled();
  });
});
