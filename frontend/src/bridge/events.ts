import { getBridgeTransport } from './transport';

/** Subscribes to a backend event ("update:ready", ...). Answers the remover of this subscriber only. */
export function EventsOn(event: string, listener: (data: unknown) => void): () => void {
  return getBridgeTransport().subscribe(event, listener);
}

/** Subscribes for one delivery only. */
export function EventsOnce(event: string, listener: (data: unknown) => void): () => void {
  const off = EventsOn(event, (data) => {
    off();
    listener(data);
  });
  return off;
}
