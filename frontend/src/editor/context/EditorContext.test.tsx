import { describe, expect, it, vi } from 'vitest';
import type { LexicalEditor } from 'lexical';
import { actSync, renderHook } from '../testing/renderHook';
import { DEFAULT_ACTIVE_FORMATS, EditorContextProvider, useEditorContext } from './EditorContext';

const wrap = (children: React.ReactNode) => <EditorContextProvider>{children}</EditorContextProvider>;
const editorA = { name: 'a' } as unknown as LexicalEditor;
const editorB = { name: 'b' } as unknown as LexicalEditor;

function activeFields() {
  const { result } = renderHook(useEditorContext, undefined, wrap);
  const fields = () => {
    const { activeEditor, activeHeading, activeBlockId, activeBlockParentId, activeBlockType, linkEditorOpen } =
      result.current;
    return { activeEditor, activeHeading, activeBlockId, activeBlockParentId, activeBlockType, linkEditorOpen };
  };
  return { result, fields };
}

const cleared = {
  activeHeading: 'paragraph',
  activeBlockId: null,
  activeBlockParentId: null,
  activeBlockType: null,
  linkEditorOpen: false,
};

describe('editor context', () => {
  it('starts empty', () => {
    const { result, fields } = activeFields();
    expect(fields()).toEqual({ ...cleared, activeEditor: null });
    expect(result.current.activeFormats).toEqual(DEFAULT_ACTIVE_FORMATS);
    expect(result.current.activeFormats).toMatchObject({ align: 'left', fontSize: 'medium', listType: null });
    expect(result.current.textHistory).toBeNull();
  });

  it('sets the target, and the editor only when one is given', () => {
    const { result, fields } = activeFields();
    actSync(() => result.current.setEditorTarget({ blockId: 5, parentId: 2, type: 'theorem', heading: 'h2', editor: editorA }));
    expect(fields()).toEqual({
      activeEditor: editorA,
      activeHeading: 'h2',
      activeBlockId: 5,
      activeBlockParentId: 2,
      activeBlockType: 'theorem',
      linkEditorOpen: false,
    });
    actSync(() => result.current.setEditorTarget({ blockId: 7, parentId: null, type: 'paragraph' }));
    expect(fields()).toMatchObject({ activeEditor: editorA, activeBlockId: 7, activeBlockParentId: null });
  });

  it.each([
    ['another editor changes nothing', editorB, { ...cleared, activeEditor: editorA, activeBlockId: 5, activeBlockParentId: 2, activeBlockType: 'theorem', activeHeading: 'h1', linkEditorOpen: true }],
    ['the active editor clears everything', editorA, { ...cleared, activeEditor: null }],
    ['no editor clears the block but keeps the editor', undefined, { ...cleared, activeEditor: editorA }],
  ])('clearEditorTarget with %s', (_name, editor, expected) => {
    const { result, fields } = activeFields();
    actSync(() => result.current.setEditorTarget({ blockId: 5, parentId: 2, type: 'theorem', heading: 'h1', editor: editorA }));
    actSync(() => result.current.openLinkEditor());
    actSync(() => result.current.clearEditorTarget(editor));
    expect(fields()).toEqual(expected);
  });

  it('updates formats from a record or a function, and the heading, link editor and text history', () => {
    const { result } = renderHook(useEditorContext, undefined, wrap);
    actSync(() => result.current.updateEditorFormats({ ...DEFAULT_ACTIVE_FORMATS, bold: true }));
    actSync(() => result.current.updateEditorFormats((previous) => ({ ...previous, color: '#ff0000' })));
    expect(result.current.activeFormats).toMatchObject({ bold: true, color: '#ff0000' });
    actSync(() => result.current.updateEditorHeading('h3'));
    expect(result.current.activeHeading).toBe('h3');
    actSync(() => result.current.openLinkEditor());
    expect(result.current.linkEditorOpen).toBe(true);
    actSync(() => result.current.closeLinkEditor());
    expect(result.current.linkEditorOpen).toBe(false);
    const history = { undo: vi.fn(), redo: vi.fn(), canUndo: true, canRedo: false };
    actSync(() => result.current.setTextHistory(history));
    expect(result.current.textHistory).toBe(history);
  });

  it('fails outside its provider with a message naming both', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(useEditorContext, undefined)).toThrow(
      'useEditorContext must be used within an EditorContextProvider',
    );
  });
});
