// Multiple-choice rules: letters, the one correct choice, adding and removing.
// Choices in the store are frozen, so each rule answers a new array.

import type { Choice } from '../model/types';

export const MIN_CHOICES = 2;

/** "A" to "Z" by position; from the 27th choice on, its zero-based position. */
export function choiceLetter(index: number): string {
  return index < 26 ? String.fromCharCode(65 + index) : String(index);
}

export function markCorrect(choices: readonly Choice[], index: number): Choice[] {
  return choices.map((choice, i) => ({ ...choice, isCorrect: i === index }));
}

export function withChoice(choices: readonly Choice[], now: number = Date.now()): Choice[] {
  return [...choices, { id: `choice-${now}`, text: '', isCorrect: false, feedback: '' }];
}

export function withoutChoice(choices: readonly Choice[], index: number): Choice[] {
  if (choices.length <= MIN_CHOICES) return [...choices];
  return choices.filter((_, i) => i !== index);
}

export function withChoiceField(choices: readonly Choice[], index: number, key: 'text' | 'feedback', html: string): Choice[] {
  return choices.map((choice, i) => (i === index ? { ...choice, [key]: html } : choice));
}

/** React keys for choices: their ids, made unique where ids repeat (two added within a millisecond). */
export function choiceKeys(choices: readonly Choice[]): string[] {
  const seen = new Map<string, number>();
  return choices.map((choice) => {
    const id = String(choice.id);
    const count = seen.get(id) ?? 0;
    seen.set(id, count + 1);
    return count === 0 ? id : `${id}#${count}`;
  });
}
