import { createHash } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { BASELINES_KEY, storageBaselines, type Baseline } from './baselines';
import { canonicalJson, fingerprint } from './fingerprint';
import { refreshAction } from './refreshDecision';
import { sha256Hex } from './sha256';

describe('fingerprints', () => {
  it.each([
    ['keys in another order', { b: 1, a: [{ y: 2, x: 3 }] }, { a: [{ x: 3, y: 2 }], b: 1 }, true],
    ['a changed value deep down', { a: [{ x: 3 }] }, { a: [{ x: 4 }] }, false],
    ['array order', { a: [1, 2] }, { a: [2, 1] }, false],
    ['an absent member and an undefined one', { a: 1 }, { a: 1, b: undefined }, true],
    ['null and an absent member', { a: 1, b: null }, { a: 1 }, false],
    ['text that looks like JSON', { a: '{"b":1}' }, { a: { b: 1 } }, false],
  ])('%s: equal is %s', (_, left, right, equal) => {
    expect(canonicalJson(left) === canonicalJson(right)).toBe(equal);
  });

  it("is the SHA-256 of the settings and of the top-level blocks' SHA-256 digests, reading missing blocks as [] and missing settings as {}", () => {
    const sha256 = (text: string) => createHash('sha256').update(text, 'utf8').digest('hex');
    expect(fingerprint(undefined, null)).toBe(sha256('{"blocks":[],"settings":{}}'));
    const block = sha256('{"id":1,"type":"p"}');
    expect(fingerprint([{ type: 'p', id: 1 }], { skin: 'é∑😀' })).toBe(sha256(`{"blocks":["${block}"],"settings":{"skin":"é∑😀"}}`));
  });

  it('remembers the digest of a deeply frozen block only, so a block that can still change is read again', () => {
    const deepFreeze = <T,>(value: T): T => {
      if (value && typeof value === 'object') Object.values(value).forEach(deepFreeze);
      return Object.freeze(value);
    };
    const children = [{ id: 2, content: 'before' }];
    const shallow = Object.freeze({ id: 1, children });
    const first = fingerprint([shallow], {});
    children[0].content = 'after';
    expect(fingerprint([shallow], {})).not.toBe(first);

    const frozen = deepFreeze({ id: 1, children: [{ id: 2, content: 'same' }] });
    expect(fingerprint([frozen], {})).toBe(fingerprint([{ children: [{ content: 'same', id: 2 }], id: 1 }], {}));
  });

  it.each([0, 1, 55, 56, 63, 64, 65, 1000, 100_000])('hashes %i bytes as SHA-256 does', (length) => {
    const text = Array.from({ length }, (_, i) => String.fromCharCode(32 + ((i * 7) % 90))).join('');
    expect(sha256Hex(text)).toBe(createHash('sha256').update(text, 'utf8').digest('hex'));
  });
});

describe('the refresh decision', () => {
  const base = (local: string, cloud: string): Baseline => ({ localFingerprint: local, cloudFingerprint: cloud, cloudUpdatedAt: 'v1' });
  it.each([
    ['equal, no baseline', 'X', 'X', null, 'nothing'],
    ['equal, both changed alike', 'Y', 'Y', base('X', 'X'), 'nothing'],
    ['different, no baseline (lost or first time)', 'X', 'Y', null, 'conflict'],
    ['only the cloud changed', 'X', 'Y', base('X', 'X'), 'pull'],
    ['only this device changed', 'Y', 'X', base('X', 'X'), 'push'],
    ['both changed', 'Y', 'Z', base('X', 'X'), 'conflict'],
    ['neither changed yet they differ', 'X', 'Y', base('X', 'Y'), 'conflict'],
  ] as const)('%s: %s', (_, local, cloud, baseline, action) => {
    expect(refreshAction(local, cloud, baseline)).toBe(action);
  });
});

describe('the baselines', () => {
  function storage(initial: string | null = null) {
    let value = initial;
    return {
      getItem: () => value,
      setItem: (_: string, next: string) => void (value = next),
      get value() {
        return value;
      },
    };
  }

  it('change one entry at a time, so a second store writing in between keeps its entry', () => {
    const shared = storage();
    const first = storageBaselines(shared);
    const second = storageBaselines(shared);
    first.set('a', { localFingerprint: '1', cloudFingerprint: '1', cloudUpdatedAt: 'v1' });
    second.set('b', { localFingerprint: '2', cloudFingerprint: '2', cloudUpdatedAt: null });
    first.set('a', { localFingerprint: '3', cloudFingerprint: '3', cloudUpdatedAt: 'v2' });
    expect(second.get('b')).toEqual({ localFingerprint: '2', cloudFingerprint: '2', cloudUpdatedAt: null });
    first.remove('a');
    expect(JSON.parse(shared.value!)).toEqual({ b: { localFingerprint: '2', cloudFingerprint: '2', cloudUpdatedAt: null } });
  });

  it.each([
    ['unreadable text', 'not json'],
    ['an array', '[1]'],
    ['an entry without texts', '{"a":{"localFingerprint":1,"cloudFingerprint":"x"}}'],
    ['an inherited name', '{}'],
  ])('count %s as no baseline', (_, stored) => {
    const baselines = storageBaselines(storage(stored));
    expect(baselines.get('a')).toBeNull();
    expect(baselines.get('constructor')).toBeNull();
  });

  it('do not write an agreement that is stored already', () => {
    const shared = storage();
    let writes = 0;
    const baselines = storageBaselines({ getItem: shared.getItem, setItem: (key, text) => void (writes++, shared.setItem(key, text)) });
    const agreed = { localFingerprint: '1', cloudFingerprint: '1', cloudUpdatedAt: 'v1' };
    baselines.set('a', agreed);
    baselines.set('a', { ...agreed });
    expect(writes).toBe(1);
    baselines.set('a', { ...agreed, cloudUpdatedAt: 'v2' });
    expect(writes).toBe(2);
    expect(baselines.get('a')).toEqual({ ...agreed, cloudUpdatedAt: 'v2' });
  });

  it('ignore a storage that refuses writes', () => {
    const baselines = storageBaselines({
      getItem: () => null,
      setItem: () => {
        throw new Error('quota');
      },
    });
    expect(() => baselines.set('a', { localFingerprint: '1', cloudFingerprint: '1', cloudUpdatedAt: null })).not.toThrow();
  });

  it('live under their key', () => {
    expect(BASELINES_KEY).toBe('mathloom:sync-baselines');
  });
});
