import { describe, expect, it } from 'vitest';
import { findKeyBinding } from '../keymap';
import { FIELD_KEYMAP } from './fieldKeymap';

const press = (key: string, mods: { ctrl?: boolean; meta?: boolean; shift?: boolean; alt?: boolean } = {}, code = '') =>
  findKeyBinding(FIELD_KEYMAP, {
    key,
    code,
    ctrlKey: mods.ctrl ?? false,
    metaKey: mods.meta ?? false,
    shiftKey: mods.shift ?? false,
    altKey: mods.alt ?? false,
  })?.name;

describe('the field keymap', () => {
  it.each([
    ['Ctrl+Shift+X', press('X', { ctrl: true, shift: true }), 'strikethrough'],
    ['Cmd+Shift+X', press('X', { meta: true, shift: true }), 'strikethrough'],
    ['Ctrl+X (cut)', press('x', { ctrl: true }), undefined],
    ['Ctrl+E', press('e', { ctrl: true }), 'code'],
    ['Ctrl+Shift+E', press('E', { ctrl: true, shift: true }), undefined],
    ["Ctrl+'", press("'", { ctrl: true }), 'quote'],
    ['Ctrl+K', press('k', { ctrl: true }), 'link'],
    ['Ctrl+Shift+K', press('K', { ctrl: true, shift: true }), undefined],
    ['Ctrl+Shift+7 (US)', press('&', { ctrl: true, shift: true }, 'Digit7'), 'numbered-list'],
    ['Ctrl+Shift+7 (German, "/")', press('/', { ctrl: true, shift: true }, 'Digit7'), 'numbered-list'],
    ['Ctrl+Shift+8 (US)', press('*', { ctrl: true, shift: true }, 'Digit8'), 'bulleted-list'],
    ['Ctrl+7 without Shift', press('7', { ctrl: true }, 'Digit7'), undefined],
    ['E without Ctrl', press('e'), undefined],
    ['Ctrl+Alt+E', press('e', { ctrl: true, alt: true }), undefined],
  ])('%s', (_, found, expected) => {
    expect(found).toBe(expected);
  });
});
