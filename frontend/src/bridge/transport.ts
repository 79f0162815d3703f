// The one channel to the backend. The desktop shell installs the real
// transport; tests install a fake with setBridgeTransport.

export interface BridgeTransport {
  /** Calls a bound operation by name with positional JSON arguments. */
  call(name: string, args: unknown[]): Promise<unknown>;
  /** Subscribes to a backend event; answers the function that removes this subscriber. */
  subscribe(event: string, listener: (data: unknown) => void): () => void;
}

let transport: BridgeTransport | null = null;

export function setBridgeTransport(next: BridgeTransport | null): void {
  transport = next;
}

export function getBridgeTransport(): BridgeTransport {
  if (!transport) throw new Error('The backend bridge is not available');
  return transport;
}

export function callBackend<T>(name: string, args: unknown[] = []): Promise<T> {
  try {
    return getBridgeTransport().call(name, args) as Promise<T>;
  } catch (error) {
    return Promise.reject(error);
  }
}
