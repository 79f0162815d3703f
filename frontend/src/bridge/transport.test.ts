import { afterEach, describe, expect, it } from 'vitest';
import { installFakeBridge } from './testing';
import { callBackend, setBridgeTransport } from './transport';

afterEach(() => setBridgeTransport(null));

describe('callBackend', () => {
  it('answers what the backend answered, failures included', async () => {
    installFakeBridge({ Echo: (a: string) => ({ success: true, echo: a }), Refuse: () => ({ success: false, error: 'No' }) });
    await expect(callBackend('Echo', ['x'])).resolves.toEqual({ success: true, echo: 'x' });
    await expect(callBackend('Refuse')).resolves.toEqual({ success: false, error: 'No' });
  });

  it.each([
    ['a rejected call', () => Promise.reject(new Error('bridge down')), 'bridge down'],
    ['a call that throws', () => { throw new Error('unreadable reply'); }, 'unreadable reply'],
    ['a rejection that is not an Error', () => Promise.reject('gone'), 'gone'],
    ['no answer', () => null, 'Invalid answer'],
  ])('turns %s into a failure answer', async (_, handler, error) => {
    installFakeBridge({ Op: handler });
    await expect(callBackend('Op')).resolves.toEqual({ success: false, error });
  });

  it('answers a failure when there is no bridge', async () => {
    setBridgeTransport(null);
    await expect(callBackend('GetLibrary')).resolves.toEqual({
      success: false,
      error: 'The backend bridge is not available',
    });
  });
});
