// A quiz question: title and question text, then the choices with letters,
// the one correct choice and feedback. Every change rewrites `choices` whole.

import { useCallback, useMemo } from 'react';
import { RichTextField } from '../richtext';
import { useBlockOps } from '../context/BlockOpsContext';
import { findBlock } from '../model/tree';
import type { Choice } from '../model/types';
import { BlockField } from './BlockField';
import type { BlockKindProps } from './blockKind';
import { MIN_CHOICES, choiceKeys, choiceLetter, markCorrect, withChoice, withChoiceField, withoutChoice } from './choiceRules';
import { useEditingReport } from './editingReport';

const NO_CHOICES: readonly Choice[] = [];

export function MultipleChoiceBlock({ block, parentId }: BlockKindProps) {
  const { updateBlock, getBlocks } = useBlockOps();
  const choices = Array.isArray(block.choices) ? block.choices : NO_CHOICES;
  const keys = useMemo(() => choiceKeys(choices), [choices]);
  const id = block.id;
  // Read the latest choices at call time: a field's late write must not undo another change.
  const change = useCallback(
    (rewrite: (current: readonly Choice[]) => Choice[]) => {
      const latest = findBlock(getBlocks(), id)?.choices;
      updateBlock(id, { choices: rewrite(Array.isArray(latest) ? latest : NO_CHOICES) });
    },
    [getBlocks, updateBlock, id],
  );
  const report = useEditingReport();

  return (
    <>
      <div className="mc-question">
        <BlockField block={block} parentId={parentId} field="title" className="mc-question-editor" reportsBlock />
        <BlockField block={block} parentId={parentId} field="content" className="box-content" reportsBlock />
      </div>
      <div className="mc-choices">
        {choices.map((choice, index) => (
          <div key={keys[index]} className={choice.isCorrect ? 'mc-choice correct' : 'mc-choice'}>
            <div className="mc-choice-header">
              <span className="mc-choice-letter">{choiceLetter(index)}</span>
              <label className="mc-correct-toggle">
                <input type="radio" name={`correct-${id}`} checked={choice.isCorrect === true} onChange={() => change((c) => markCorrect(c, index))} />
                Correct
              </label>
              <button
                type="button"
                className="mc-remove-btn"
                title="Remove choice"
                aria-label="Remove choice"
                disabled={choices.length <= MIN_CHOICES}
                onClick={() => change((c) => withoutChoice(c, index))}
              >
                ✕
              </button>
            </div>
            <RichTextField
              value={typeof choice.text === 'string' ? choice.text : ''}
              onChange={(html) => change((c) => withChoiceField(c, index, 'text', html))}
              className="mc-choice-text"
              onEditStateChange={report}
              blockId={id}
              parentId={parentId}
              blockType={block.type}
            />
            <div className="mc-feedback-section">
              <span className="mc-feedback-label">Feedback:</span>
              <RichTextField
                value={typeof choice.feedback === 'string' ? choice.feedback : ''}
                onChange={(html) => change((c) => withChoiceField(c, index, 'feedback', html))}
                className="mc-feedback-editor"
                onEditStateChange={report}
                blockId={id}
                parentId={parentId}
                blockType={block.type}
              />
            </div>
          </div>
        ))}
      </div>
      <button type="button" className="mc-add-btn" onClick={() => change((c) => withChoice(c))}>
        + Add Choice
      </button>
    </>
  );
}
