// A rich-text field bound to one text of a block.

import { useCallback } from 'react';
import { RichTextField } from '../richtext';
import { useBlockOps } from '../context/BlockOpsContext';
import type { Block } from '../model/types';
import { useEditingReport } from './editingReport';

export interface BlockFieldProps {
  block: Block;
  parentId: number | null;
  field: 'title' | 'content';
  className: string;
  /** Whether editing this text makes its block the editor's active block. */
  reportsBlock?: boolean;
  /** The heading shaping of the text (paragraph content only). */
  heading?: string;
}

export function BlockField({ block, parentId, field, className, reportsBlock = false, heading }: BlockFieldProps) {
  const { updateBlock } = useBlockOps();
  const report = useEditingReport();
  const id = block.id;
  const onChange = useCallback((html: string) => updateBlock(id, { [field]: html }), [updateBlock, id, field]);
  const value = typeof block[field] === 'string' ? (block[field] as string) : '';
  return (
    <RichTextField
      value={value}
      onChange={onChange}
      className={className}
      heading={heading ?? 'paragraph'}
      onEditStateChange={report}
      blockId={reportsBlock ? id : null}
      parentId={reportsBlock ? parentId : null}
      blockType={reportsBlock ? block.type : null}
    />
  );
}
