import { describe, expect, it } from 'vitest';
import { box, para, tree } from '../model/fixtures.test-util';
import type { BlockId } from '../model/types';
import { blockColoursFor } from './blockColours';

describe('block colours of the text toolbar', () => {
  // 1, theorem 2 (3, 4), 5, example 6 (7, hint 8 (9)), 10, collapsible 11 (theorem 12 (13), 14), definition 15 (16)
  const withMore = tree(para(1), box(2, 'theorem', para(3), para(4)), para(5), box(6, 'example', para(7), box(8, 'hint', para(9))), para(10), box(11, 'collapsible', box(12, 'theorem', para(13)), para(14)), box(15, 'definition', para(16)));
  it.each<[string, BlockId | null, string, string]>([
    ['text in a theorem', 3, 'var(--theorem-color)', 'var(--theorem-title-bg)'],
    ['the theorem itself', 2, 'var(--theorem-color)', 'var(--theorem-title-bg)'],
    ['the nearest coloured kind wins', 9, 'var(--hint-color)', 'var(--hint-title-bg)'],
    ['an example child', 7, 'var(--example-color)', 'var(--example-title-bg)'],
    ['a theorem inside a collapsible', 13, 'var(--theorem-color)', 'var(--theorem-title-bg)'],
    ['a collapsible takes the document colour', 14, 'var(--document-color)', 'var(--document-color)'],
    ['a definition takes the document colour', 16, 'var(--document-color)', 'var(--document-color)'],
    ['a top-level paragraph', 1, 'var(--document-color)', 'var(--document-color)'],
    ['no active block', null, 'var(--document-color)', 'var(--document-color)'],
    ['a block no longer in the note', 999, 'var(--document-color)', 'var(--document-color)'],
  ])('%s', (_, id, block, title) => {
    expect(blockColoursFor(withMore, id)).toEqual({ block, title });
  });
});
