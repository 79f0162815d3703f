import { afterEach, describe, expect, it } from 'vitest';
import { askForLibraryEarly, libraryAtStart } from './libraryAtStart';
import { installFakeBridge } from './testing';
import { setBridgeTransport } from './transport';

afterEach(() => {
  // Hands out an early answer a test left behind, so the next test starts without one.
  installFakeBridge({ GetLibrary: () => ({ success: true, folders: [], files: [] }) });
  void libraryAtStart();
  setBridgeTransport(null);
});

describe('the library asked for at start', () => {
  it('is asked once and handed out once; later loads ask again', async () => {
    let answers = 0;
    const fake = installFakeBridge({ GetLibrary: () => ({ success: true, folders: [], files: [], answer: ++answers }) });
    askForLibraryEarly();
    expect(fake.callsOf('GetLibrary')).toHaveLength(1);
    expect(await libraryAtStart()).toMatchObject({ answer: 1 });
    expect(fake.callsOf('GetLibrary')).toHaveLength(1);
    expect(await libraryAtStart()).toMatchObject({ answer: 2 });
    expect(fake.callsOf('GetLibrary')).toHaveLength(2);
  });

  it('without an early ask is a call made now', async () => {
    const fake = installFakeBridge({ GetLibrary: () => ({ success: true, folders: [], files: [] }) });
    expect(fake.callsOf('GetLibrary')).toHaveLength(0);
    expect(await libraryAtStart()).toMatchObject({ success: true });
    expect(fake.callsOf('GetLibrary')).toHaveLength(1);
  });

  it('asked before any bridge exists answers a failure rather than rejecting', async () => {
    setBridgeTransport(null);
    askForLibraryEarly();
    expect(await libraryAtStart()).toEqual({ success: false, error: 'The backend bridge is not available' });
  });
});
