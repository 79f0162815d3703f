// The record of a freshly added block, with its ids drawn in a fixed order:
// the block, then its two choices, then its first child.

import { nextBlockId } from './ids';
import { isContainerType, type Block, type Choice } from './types';

function emptyChoice(index: number): Choice {
  return { id: `choice-${nextBlockId()}-${index}`, text: '', isCorrect: false, feedback: '' };
}

export function createParagraph(): Block {
  return { id: nextBlockId(), type: 'paragraph', title: '', content: '', heading: 'paragraph', children: null };
}

export function createBlock(type: string): Block {
  const block: { -readonly [K in keyof Block]: Block[K] } = {
    id: nextBlockId(),
    type,
    title: '',
    content: '',
    heading: 'paragraph',
  };
  if (type === 'figure') block.imageScale = 1;
  if (type === 'divider') block.dividerStyle = 'thin';
  if (type === 'multiple-choice') block.choices = [emptyChoice(0), emptyChoice(1)];
  block.children = isContainerType(type) ? [createParagraph()] : null;
  return block;
}
