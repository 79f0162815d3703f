// A fake backend for unit tests: answers calls from a table of handlers and
// records every call; emit() delivers an event to current subscribers.

import { setBridgeTransport, type BridgeTransport } from './transport';

export type FakeHandler = (...args: any[]) => unknown;

export interface FakeBridge extends BridgeTransport {
  calls: { name: string; args: unknown[] }[];
  handlers: Record<string, FakeHandler>;
  emit(event: string, data?: unknown): void;
  callsOf(name: string): unknown[][];
}

export function installFakeBridge(handlers: Record<string, FakeHandler> = {}): FakeBridge {
  const listeners = new Map<string, Set<(data: unknown) => void>>();
  const bridge: FakeBridge = {
    calls: [],
    handlers,
    call(name, args) {
      bridge.calls.push({ name, args });
      const handler = bridge.handlers[name];
      if (!handler) return Promise.resolve({ success: false, error: 'not implemented' });
      try {
        return Promise.resolve(handler(...args));
      } catch (error) {
        return Promise.reject(error);
      }
    },
    subscribe(event, listener) {
      const set = listeners.get(event) ?? new Set();
      listeners.set(event, set);
      // Wrap so that the same function subscribed twice is removed once per off().
      const entry = (data: unknown) => listener(data);
      set.add(entry);
      return () => set.delete(entry);
    },
    emit(event, data) {
      for (const listener of [...(listeners.get(event) ?? [])]) listener(data);
    },
    callsOf(name) {
      return bridge.calls.filter((c) => c.name === name).map((c) => c.args);
    },
  };
  setBridgeTransport(bridge);
  return bridge;
}
