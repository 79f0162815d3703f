import { afterEach, describe, expect, it, vi } from 'vitest';
import { createWebKitTransport, PAGE_EVENT_FUNCTION } from './webkitTransport';

type Posted = { token: string; name: string; args: unknown[] };

function shellWindow(reply: (message: Posted) => unknown) {
  document.head.innerHTML = '<meta name="mathloom-bridge" content="tok-123">';
  const win = Object.create(window) as Window & Record<string, unknown>;
  Object.defineProperty(win, 'document', { value: document });
  const posted: Posted[] = [];
  win.webkit = {
    messageHandlers: {
      mathloom: {
        postMessage: vi.fn(async (text: string) => {
          const message = JSON.parse(text) as Posted;
          posted.push(message);
          return reply(message);
        }),
      },
    },
  };
  return { win, posted };
}

afterEach(() => {
  document.head.innerHTML = '';
});

describe('createWebKitTransport', () => {
  it('is absent outside the shell', () => {
    expect(createWebKitTransport(window)).toBeNull();
  });

  it('sends the token, name and positional arguments and parses the answer text', async () => {
    const { win, posted } = shellWindow(() => '{"success":true,"version":"1.2.3"}');
    const transport = createWebKitTransport(win)!;
    await expect(transport.call('GetAppVersion', [null, 'x'])).resolves.toEqual({ success: true, version: '1.2.3' });
    expect(posted).toEqual([{ token: 'tok-123', name: 'GetAppVersion', args: [null, 'x'] }]);
  });

  it('takes the token out of the page once read', () => {
    const { win } = shellWindow(() => '{}');
    createWebKitTransport(win);
    expect(document.querySelector('meta[name="mathloom-bridge"]')).toBeNull();
  });

  it('delivers events to each subscriber until that subscriber is removed', () => {
    const { win } = shellWindow(() => '{}');
    const transport = createWebKitTransport(win)!;
    const deliver = win[PAGE_EVENT_FUNCTION] as (event: string, data: unknown) => void;
    const first = vi.fn();
    const second = vi.fn();
    const offFirst = transport.subscribe('update:ready', first);
    transport.subscribe('update:ready', second);
    transport.subscribe('update:ready', first); // the same function twice: two subscriptions

    deliver('update:ready', { v: 1 });
    offFirst();
    deliver('update:ready', { v: 2 });
    deliver('update:other', { v: 3 });

    expect(first.mock.calls).toEqual([[{ v: 1 }], [{ v: 1 }], [{ v: 2 }]]);
    expect(second.mock.calls).toEqual([[{ v: 1 }], [{ v: 2 }]]);
  });

  it('keeps delivering to other subscribers when one throws', () => {
    const { win } = shellWindow(() => '{}');
    const transport = createWebKitTransport(win)!;
    const deliver = win[PAGE_EVENT_FUNCTION] as (event: string, data: unknown) => void;
    const after = vi.fn();
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    transport.subscribe('e', () => {
      throw new Error('boom');
    });
    transport.subscribe('e', after);
    deliver('e', 1);
    expect(after).toHaveBeenCalledWith(1);
    expect(errors).toHaveBeenCalled();
    errors.mockRestore();
  });
});
