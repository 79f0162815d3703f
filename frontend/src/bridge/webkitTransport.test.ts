import { afterEach, describe, expect, it, vi } from 'vitest';
import { deepFreeze } from '../editor/model/freeze';
import { LONG_STRING_LENGTH } from './messageText';
import { shellModel } from './shellModel.testing';
import { createWebKitTransport, PAGE_EVENT_FUNCTION, STRINGS_PER_MESSAGE } from './webkitTransport';

type Posted = { token: string; name: string; args: unknown[] };

function shellWindow(reply: (message: Posted) => unknown, read: (text: string) => Posted = (text) => JSON.parse(text) as Posted) {
  document.head.innerHTML = '<meta name="mathloom-bridge" content="tok-123">';
  const win = Object.create(window) as Window & Record<string, unknown>;
  Object.defineProperty(win, 'document', { value: document });
  const posted: Posted[] = [];
  win.webkit = {
    messageHandlers: {
      mathloom: {
        postMessage: vi.fn(async (text: string) => {
          const message = read(text);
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

  it('sends a message again with its strings in full when the shell has dropped them, once', async () => {
    const shell = shellModel(1);
    const texts: string[] = [];
    const read = (text: string) => {
      texts.push(text);
      const call = shell.read(text);
      return typeof call === 'string' ? { token: '', name: call, args: [] } : call;
    };
    const { win, posted } = shellWindow((message) => (message.name === 'resend' ? '{"success":false,"error":"dropped","resendStrings":true}' : '{"success":true}'), read);
    const transport = createWebKitTransport(win)!;
    const image = (seed: string) => seed.repeat(LONG_STRING_LENGTH);
    const note = deepFreeze([{ id: 1, content: image('a') }, { id: 2, content: image('b') }]);

    await expect(transport.call('SaveFile', ['/n', note])).resolves.toEqual({ success: true });
    expect(texts).toHaveLength(1); // both strings sent in full the first time
    // The shell kept only one: the short form is refused, and the full one follows.
    await expect(transport.call('SaveFile', ['/n', note])).resolves.toEqual({ success: true });
    expect(texts).toHaveLength(3);
    expect(texts[1].length).toBeLessThan(1000);
    expect(posted.map((m) => m.name)).toEqual(['SaveFile', 'resend', 'SaveFile']);
    expect(posted[2].args).toEqual(['/n', note]);
  });

  it('sends megabytes of new strings ahead in messages of their own', async () => {
    const shell = shellModel();
    const read = (text: string) => {
      const call = shell.read(text);
      return typeof call === 'string' ? { token: '', name: call, args: [] } : call;
    };
    const { win, posted } = shellWindow(() => '{"success":true}', read);
    const transport = createWebKitTransport(win)!;
    const part = STRINGS_PER_MESSAGE * 0.6;
    const note = deepFreeze(['a', 'b', 'c'].map((seed, id) => ({ id, content: seed.repeat(part) })));
    await expect(transport.call('SaveFile', ['/n', note])).resolves.toEqual({ success: true });
    expect(posted.map((m) => m.name)).toEqual(['strings', 'strings', 'strings', 'SaveFile']);
    expect(posted[3].args).toEqual(['/n', note]);
  });

  it('answers a repeated request for strings as the failure it is', async () => {
    const { win, posted } = shellWindow(
      () => '{"success":false,"error":"dropped","resendStrings":true}',
      () => ({ token: '', name: 'SaveFile', args: [] }),
    );
    const transport = createWebKitTransport(win)!;
    const note = deepFreeze([{ id: 1, content: 'x'.repeat(LONG_STRING_LENGTH) }]);
    // Nothing named before: the answer stands as it is.
    await expect(transport.call('SaveFile', [note])).resolves.toMatchObject({ success: false });
    expect(posted).toHaveLength(1);
    // Named before: sent once more in full, and no further.
    await expect(transport.call('SaveFile', [note])).resolves.toMatchObject({ success: false, error: 'dropped' });
    expect(posted).toHaveLength(3);
  });

  it('reads a long answer from its parts, joined in order however they arrive', async () => {
    const answer = '{"success":true,"files":[{"name":"é😀"}]}';
    // Cut inside the text's members and characters' neighbours, as the shell cuts by size.
    const parts = [answer.slice(0, 7), answer.slice(7, 30), answer.slice(30)];
    const { win, posted } = shellWindow((message) => {
      if (message.name !== 'AnswerPart') return '{"answerParts":{"id":7,"count":3}}';
      const index = message.args[1] as number;
      return new Promise((resolve) => setTimeout(() => resolve(parts[index]), 10 * (3 - index)));
    });
    const transport = createWebKitTransport(win)!;
    await expect(transport.call('GetLibrary', [])).resolves.toEqual(JSON.parse(answer));
    expect(posted).toEqual([
      { token: 'tok-123', name: 'GetLibrary', args: [] },
      ...[0, 1, 2].map((i) => ({ token: 'tok-123', name: 'AnswerPart', args: [7, i] })),
    ]);
  });

  it('reads a list answer whose parts are texts of their own, its elements in order however the parts arrive', async () => {
    const parts = ['{"success":true,"files":[{"name":"a"}],"folders":[]}', '[{"name":"b"},{"name":"c,]"}]', '[{"name":"d"}]'];
    const { win } = shellWindow((message) => {
      if (message.name !== 'AnswerPart') return '{"answerParts":{"id":3,"count":3,"into":"files"}}';
      const index = message.args[1] as number;
      return new Promise((resolve) => setTimeout(() => resolve(parts[index]), 10 * (3 - index)));
    });
    await expect(createWebKitTransport(win)!.call('GetLibrary', [])).resolves.toEqual({
      success: true,
      files: [{ name: 'a' }, { name: 'b' }, { name: 'c,]' }, { name: 'd' }],
      folders: [],
    });
  });

  it.each([
    ['the first part has no such array', ['{"success":true}', '[1]']],
    ['a later part is no array', ['{"files":[1]}', '{"files":[2]}']],
  ])('rejects a list answer whose parts do not fit together: %s', async (_what, parts) => {
    const { win } = shellWindow((message) =>
      message.name === 'AnswerPart' ? parts[message.args[1] as number] : '{"answerParts":{"id":1,"count":2,"into":"files"}}',
    );
    await expect(createWebKitTransport(win)!.call('GetLibrary', [])).rejects.toThrow('The parts of an answer did not fit together');
  });

  it('rejects a long answer whose part does not come as text', async () => {
    const { win } = shellWindow((message) => (message.name === 'AnswerPart' ? (message.args[1] === 0 ? '{"a":' : null) : '{"answerParts":{"id":1,"count":2}}'));
    await expect(createWebKitTransport(win)!.call('GetLibrary', [])).rejects.toThrow('An answer part did not arrive');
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
