// Polls the backend for a browser callback: once a second, up to 300 times,
// stopping at the first address that is acted on. An address that is
// ignored (any web page can launch one) does not end the wait for the real
// one. At most one poll runs at a time: a start while one runs does nothing.

export interface CallbackPollOptions {
  /** The pending address or "" (a failed call counts as ""). */
  fetchPending: () => Promise<string>;
  /** Handles an address; answers whether it was acted on (which ends the poll). */
  onAddress: (address: string) => boolean | Promise<boolean>;
  /** Waits one interval; injectable for tests. */
  wait?: () => Promise<void>;
  attempts?: number;
}

export interface CallbackPoll {
  start(): void;
  /** Ends a running poll after its current wait. */
  stop(): void;
  readonly running: boolean;
}

export const POLL_INTERVAL_MS = 1000;
export const POLL_ATTEMPTS = 300;

export function createCallbackPoll(options: CallbackPollOptions): CallbackPoll {
  const wait = options.wait ?? (() => new Promise<void>((resolve) => setTimeout(resolve, POLL_INTERVAL_MS)));
  const attempts = options.attempts ?? POLL_ATTEMPTS;
  let running = false;
  let generation = 0;

  const run = async (mine: number) => {
    try {
      for (let i = 0; i < attempts; i++) {
        await wait();
        if (mine !== generation) return;
        let address = '';
        try {
          address = await options.fetchPending();
        } catch {
          address = '';
        }
        if (mine !== generation) return;
        if (typeof address === 'string' && address !== '' && (await options.onAddress(address))) return;
      }
    } finally {
      if (mine === generation) running = false;
    }
  };

  return {
    start() {
      if (running) return;
      running = true;
      void run(generation);
    },
    stop() {
      generation += 1;
      running = false;
    },
    get running() {
      return running;
    },
  };
}
