import { describe, expect, it, vi } from 'vitest';
import { deepFreeze } from '../editor/model/freeze';
import { bridgeMessage, LONG_STRING_LENGTH, writeAhead } from './messageText';
import { shellModel } from './shellModel.testing';

class Point {
  constructor(
    public x: number,
    public y: number,
  ) {}
}

const plainMessage = (args: unknown[]) => JSON.stringify({ token: 'tok', name: 'SaveFile', args });
/** What the shell reads from a message's arguments, as JSON (undefined members dropped, and so on). */
const asRead = (args: unknown[]) => JSON.parse(JSON.stringify(args)) as unknown;

describe('bridgeMessage', () => {
  const sparse = [1, , 3]; // eslint-disable-line no-sparse-arrays
  const bare = Object.assign(Object.create(null) as Record<string, unknown>, { a: 1 });
  const cases: [string, unknown][] = [
    ['primitives', [null, true, false, 0, -0, 1.5e300, NaN, Infinity, 'text']],
    ['strings needing escapes', ['quote " back \\ newline \n tab \t nul \u0000 at @name', 'lone \ud83d and \ude00', '\u2028 😀']],
    ['members without text', { a: undefined, b: () => 1, c: Symbol('s'), d: 'kept' }],
    ['array items without text', [undefined, () => 1, Symbol('s')]],
    ['sparse arrays', sparse],
    ['toJSON and dates', { when: new Date(0), custom: { toJSON: (key: string) => `key ${key}` } }],
    ['class instances and boxed values', [new Point(1, 2), new String('s'), new Number(3), new Boolean(false)]],
    ['null prototype', bare],
    ['frozen note', deepFreeze([{ id: 1, content: '<p>a</p>', children: [{ id: 2, content: '<img src="data:x">' }], pageBreak: { html: 'page', pdf: true } }])],
    ['a long string in a value that is not frozen', { content: 'x'.repeat(LONG_STRING_LENGTH) }],
    ['nothing', undefined],
  ];
  it.each(cases)('writes %s exactly as JSON.stringify does, token first', (_, value) => {
    expect(bridgeMessage('tok', 'SaveFile', [value]).text().text).toBe(plainMessage([value]));
    // Again, now from what was kept.
    expect(bridgeMessage('tok', 'SaveFile', [value]).text().text).toBe(plainMessage([value]));
  });

  it('reuses the text of deeply frozen values only', () => {
    let reads = 0;
    const counted = (value: string) => Object.defineProperty({}, 'content', { get: () => (reads++, value), enumerable: true });
    const frozenBlock = deepFreeze(counted('<p>frozen</p>'));
    const openBlock = counted('<p>open</p>');
    const mutable = { content: 'before' };
    // Frozen itself but holding a value that may still change: never kept.
    const shallow = Object.freeze({ inner: mutable });
    const list = [frozenBlock, openBlock, shallow];

    expect(bridgeMessage('tok', 'SaveFile', list).text().text).toBe(plainMessage(list));
    reads = 0;
    mutable.content = 'after';
    expect(bridgeMessage('tok', 'SaveFile', list).text().text).toBe(
      plainMessage([{ content: '<p>frozen</p>' }, { content: '<p>open</p>' }, { inner: { content: 'after' } }]),
    );
    expect(reads).toBe(1); // the open block only
  });
});

describe('long strings in frozen values', () => {
  const image = (seed: string) => `data:image/png;base64,${seed.repeat(LONG_STRING_LENGTH / seed.length + 1)}`;
  const figure = (id: number, content: string) => deepFreeze({ id, type: 'figure', content, children: null });
  const paragraph = (id: number, text: string) => deepFreeze({ id, type: 'paragraph', content: `<p>${text}</p>`, children: null });
  const settings = { skin: 'formal' };

  it('cross once: later messages name them, and the shell reads every message as the call', () => {
    const shell = shellModel();
    const first = deepFreeze([paragraph(1, 'a'), figure(2, image('A')), figure(3, image('B'))]);
    const opening = bridgeMessage('tok', 'SaveFile', ['/n.mathloom', first, settings]).text();
    expect(opening.namesEarlierStrings).toBe(false);
    expect(shell.read(opening.text)).toEqual({ token: 'tok', name: 'SaveFile', args: asRead(['/n.mathloom', first, settings]) });

    // An edit replaces one block; the images stay the same frozen values.
    const edited = deepFreeze([paragraph(1, 'b'), first[1], first[2]]);
    const { text, namesEarlierStrings } = bridgeMessage('tok', 'SaveFile', ['/n.mathloom', edited, settings]).text();
    expect(namesEarlierStrings).toBe(true);
    expect(text.length).toBeLessThan(1000);
    expect(text).not.toContain('"strings"');
    expect(shell.read(text)).toEqual({ token: 'tok', name: 'SaveFile', args: asRead(['/n.mathloom', edited, settings]) });

    // A new image is the only string sent in full.
    const added = deepFreeze([...edited, figure(4, image('C'))]);
    const withNew = bridgeMessage('tok', 'SaveFile', ['/n.mathloom', added, settings]).text().text;
    expect(withNew.length).toBeLessThan(LONG_STRING_LENGTH + 1000);
    expect(withNew).toContain(image('C'));
    expect(shell.read(withNew)).toEqual({ token: 'tok', name: 'SaveFile', args: asRead(['/n.mathloom', added, settings]) });
  });

  it('sends every string in full when asked, and the shell reads it whatever it dropped', () => {
    const blocks = deepFreeze([figure(1, image('A')), figure(2, image('B'))]);
    bridgeMessage('tok', 'SaveFile', [blocks]).text(); // sent once, to a shell since restarted
    const shell = shellModel();
    const again = bridgeMessage('tok', 'SaveFile', [blocks]);
    expect(shell.read(again.text().text)).toBe('resend');
    expect(shell.read(again.textInFull())).toEqual({ token: 'tok', name: 'SaveFile', args: asRead([blocks]) });
    // Now held: the short form reads.
    expect(shell.read(again.text().text)).toEqual({ token: 'tok', name: 'SaveFile', args: asRead([blocks]) });
  });

  it('never mixes strings up: equal texts, similar texts and the same value twice each read back as sent', () => {
    const shell = shellModel(2); // smaller than the note: strings are dropped between messages
    const a = image('A');
    const shared = figure(1, a);
    const notes = [
      deepFreeze([shared, figure(2, a), figure(3, `${a}!`)]),
      deepFreeze([figure(3, `${a}!`), shared, shared]),
      deepFreeze([figure(2, image('B')), { id: 5, children: [shared] }]),
    ];
    for (let round = 0; round < 2; round++) {
      for (const note of notes) {
        const message = bridgeMessage('tok', 'SaveFile', [note]);
        let read = shell.read(message.text().text);
        if (read === 'resend') read = shell.read(message.textInFull());
        expect(read).toEqual({ token: 'tok', name: 'SaveFile', args: asRead([note]) });
      }
    }
  });

  it('names strings apart from an earlier page', async () => {
    const blocks = deepFreeze([figure(1, image('A'))]);
    const names = async () => {
      vi.resetModules();
      const fresh = await import('./messageText');
      const { text } = fresh.bridgeMessage('tok', 'SaveFile', [blocks]).text();
      return Object.keys((JSON.parse(text.replace(/@[\w-]+/g, 'null')) as { strings: Record<string, string> }).strings);
    };
    const [before, after] = [await names(), await names()];
    expect(before).toHaveLength(1);
    expect(after).toHaveLength(1);
    expect(after[0]).not.toBe(before[0]);
  });

  it('go ahead in messages of their own when there are many, each within the limit', () => {
    const shell = shellModel();
    const images = ['A', 'B', 'C', 'D', 'E'].map(image);
    const note = deepFreeze([...images.map((content, i) => figure(i + 1, content)), figure(9, images[0])]);
    const message = bridgeMessage('tok', 'SaveFile', [note]);
    const limit = 2 * image('A').length;
    const ahead = [...message.stringsAhead(limit)];
    expect(ahead).toHaveLength(3); // two, two and one
    for (const text of ahead) {
      expect(text.length).toBeLessThan(limit + 200);
      expect(text.startsWith('{"token":"tok",')).toBe(true);
      expect(shell.read(text)).toBe('strings');
    }
    const call = message.text();
    expect(call.text).not.toContain('"strings"');
    expect(call.namesEarlierStrings).toBe(true);
    expect(shell.read(call.text)).toEqual({ token: 'tok', name: 'SaveFile', args: asRead([note]) });
    // Few enough for the call itself: nothing goes ahead.
    const small = deepFreeze([figure(1, image('F'))]);
    expect([...bridgeMessage('tok', 'SaveFile', [small]).stringsAhead(limit)]).toEqual([]);
  });
});

describe('writeAhead', () => {
  it('writes frozen values in slices, so that the message finds their texts kept', async () => {
    let reads = 0;
    const block = (id: number) => deepFreeze(Object.defineProperty({ id }, 'content', { get: () => (reads++, `<p>${id}</p>`), enumerable: true }));
    const note = deepFreeze(Array.from({ length: 200 }, (_, i) => ({ id: i, children: [block(i)] })));
    let pauses = 0;
    let clock = 0;
    const now = vi.spyOn(performance, 'now').mockImplementation(() => (clock += 1));
    await writeAhead(['/n', note, { skin: 'x' }], async () => void pauses++, 10);
    now.mockRestore();
    expect(reads).toBeGreaterThanOrEqual(200);
    expect(pauses).toBeGreaterThan(10); // every few values, as the clock said
    const expected = plainMessage(['/n', note, { skin: 'x' }]);
    reads = 0;
    expect(bridgeMessage('tok', 'SaveFile', ['/n', note, { skin: 'x' }]).text().text).toBe(expected);
    expect(reads).toBe(0);
  });
});
