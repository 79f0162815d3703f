import { describe, expect, it } from 'vitest';
import { deepFreeze } from '../editor/model/freeze';
import { bridgeMessageText, jsonText } from './messageText';

class Point {
  constructor(
    public x: number,
    public y: number,
  ) {}
}

describe('jsonText', () => {
  const sparse = [1, , 3]; // eslint-disable-line no-sparse-arrays
  const bare = Object.assign(Object.create(null) as Record<string, unknown>, { a: 1 });
  const cases: [string, unknown][] = [
    ['primitives', [null, true, false, 0, -0, 1.5e300, NaN, Infinity, 'text']],
    ['strings needing escapes', ['quote " back \\ newline \n tab \t nul \u0000', 'lone \ud83d and \ude00', '\u2028 😀']],
    ['members without text', { a: undefined, b: () => 1, c: Symbol('s'), d: 'kept' }],
    ['array items without text', [undefined, () => 1, Symbol('s')]],
    ['sparse arrays', sparse],
    ['toJSON and dates', { when: new Date(0), custom: { toJSON: (key: string) => `key ${key}` } }],
    ['class instances and boxed values', [new Point(1, 2), new String('s'), new Number(3), new Boolean(false)]],
    ['null prototype', bare],
    ['frozen note', deepFreeze([{ id: 1, content: '<p>a</p>', children: [{ id: 2, content: '<img src="data:x">' }], pageBreak: { html: 'page', pdf: true } }])],
    ['nothing', undefined],
  ];
  it.each(cases)('writes %s exactly as JSON.stringify does', (_, value) => {
    expect(jsonText(value)).toBe(JSON.stringify(value));
    // Again, now from what was kept.
    expect(jsonText(value)).toBe(JSON.stringify(value));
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

    expect(jsonText(list)).toBe(JSON.stringify(list));
    reads = 0;
    mutable.content = 'after';
    expect(jsonText(list)).toBe('[{"content":"<p>frozen</p>"},{"content":"<p>open</p>"},{"inner":{"content":"after"}}]');
    expect(reads).toBe(1); // the open block only
  });
});

describe('bridgeMessageText', () => {
  it('puts the token first and reads back as the call', () => {
    const blocks = deepFreeze([{ id: 1, content: '<p>x</p>' }]);
    const text = bridgeMessageText('tok', 'SaveFile', ['/p/n.mathloom', blocks, { skin: 'pop' }]);
    expect(text.startsWith('{"token":"tok",')).toBe(true);
    expect(JSON.parse(text)).toEqual({ token: 'tok', name: 'SaveFile', args: ['/p/n.mathloom', blocks, { skin: 'pop' }] });
  });
});
