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

/**
 * Calls an operation and answers its answer. A call that fails on the way
 * (no bridge, a rejected message, an unreadable reply) or that brings no
 * answer comes back as {success: false, error} like a failure the backend
 * reported, so callers handle one shape and never a rejection.
 */
export async function callBackend<T>(name: string, args: unknown[] = []): Promise<T> {
  try {
    const answer = await getBridgeTransport().call(name, args);
    if (answer === null || answer === undefined) return { success: false, error: 'Invalid answer' } as T;
    return answer as T;
  } catch (error) {
    return { success: false, error: error instanceof Error ? error.message : String(error) } as T;
  }
}
