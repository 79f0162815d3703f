// The shared record of one editor page: which block and which rich-text
// editor are active, the formats at its selection, the link editor flag and
// the active editor's text history. Read by the page, the side toolbar and
// every rich-text field.

import { createContext, useCallback, useContext, useMemo, useState, type ReactNode } from 'react';
import type { LexicalEditor } from 'lexical';
import type { BlockId } from '../model/types';

export type { BlockId };

export type ListType = 'bullet' | 'number' | 'check' | null;

export interface ActiveFormats {
  bold: boolean;
  italic: boolean;
  underline: boolean;
  strikethrough: boolean;
  align: string;
  listType: ListType;
  quote: boolean;
  link: boolean;
  code: boolean;
  fontFamily: string | null;
  fontSize: string | null;
  color: string | null;
}

export const DEFAULT_ACTIVE_FORMATS: ActiveFormats = Object.freeze({
  bold: false,
  italic: false,
  underline: false,
  strikethrough: false,
  align: 'left',
  listType: null,
  quote: false,
  link: false,
  code: false,
  fontFamily: null,
  fontSize: 'medium',
  color: null,
});

export interface TextHistory {
  undo: () => void;
  redo: () => void;
  canUndo: boolean;
  canRedo: boolean;
}

export interface EditorTarget {
  blockId: BlockId | null;
  parentId: BlockId | null;
  type: string | null;
  heading?: string;
  editor?: LexicalEditor | null;
}

export interface EditorContextValue {
  activeEditor: LexicalEditor | null;
  activeFormats: ActiveFormats;
  activeHeading: string;
  activeBlockId: BlockId | null;
  activeBlockParentId: BlockId | null;
  activeBlockType: string | null;
  linkEditorOpen: boolean;
  textHistory: TextHistory | null;
  setEditorTarget: (target: EditorTarget) => void;
  clearEditorTarget: (editor?: LexicalEditor | null) => void;
  updateEditorFormats: (formats: ActiveFormats | ((previous: ActiveFormats) => ActiveFormats)) => void;
  updateEditorHeading: (heading: string) => void;
  openLinkEditor: () => void;
  closeLinkEditor: () => void;
  setTextHistory: (history: TextHistory | null) => void;
}

interface ActiveState {
  activeEditor: LexicalEditor | null;
  activeHeading: string;
  activeBlockId: BlockId | null;
  activeBlockParentId: BlockId | null;
  activeBlockType: string | null;
  linkEditorOpen: boolean;
}

const INITIAL_ACTIVE: ActiveState = {
  activeEditor: null,
  activeHeading: 'paragraph',
  activeBlockId: null,
  activeBlockParentId: null,
  activeBlockType: null,
  linkEditorOpen: false,
};

const EditorContext = createContext<EditorContextValue | null>(null);

export function EditorContextProvider({ children }: { children: ReactNode }) {
  const [active, setActive] = useState<ActiveState>(INITIAL_ACTIVE);
  const [activeFormats, setActiveFormats] = useState<ActiveFormats>(DEFAULT_ACTIVE_FORMATS);
  const [textHistory, setTextHistory] = useState<TextHistory | null>(null);

  const setEditorTarget = useCallback((target: EditorTarget) => {
    setActive((prev) => ({
      ...prev,
      activeBlockId: target.blockId,
      activeBlockParentId: target.parentId,
      activeBlockType: target.type,
      activeHeading: target.heading ?? 'paragraph',
      activeEditor: target.editor ? target.editor : prev.activeEditor,
    }));
  }, []);

  const clearEditorTarget = useCallback((editor?: LexicalEditor | null) => {
    setActive((prev) => {
      if (editor && editor !== prev.activeEditor) return prev;
      return {
        activeEditor: editor ? null : prev.activeEditor,
        activeBlockId: null,
        activeBlockParentId: null,
        activeBlockType: null,
        activeHeading: 'paragraph',
        linkEditorOpen: false,
      };
    });
  }, []);

  const updateEditorHeading = useCallback(
    (heading: string) => setActive((prev) => ({ ...prev, activeHeading: heading })),
    [],
  );
  const openLinkEditor = useCallback(() => setActive((prev) => ({ ...prev, linkEditorOpen: true })), []);
  const closeLinkEditor = useCallback(() => setActive((prev) => ({ ...prev, linkEditorOpen: false })), []);

  const value = useMemo<EditorContextValue>(
    () => ({
      ...active,
      activeFormats,
      textHistory,
      setEditorTarget,
      clearEditorTarget,
      updateEditorFormats: setActiveFormats,
      updateEditorHeading,
      openLinkEditor,
      closeLinkEditor,
      setTextHistory,
    }),
    [active, activeFormats, textHistory, setEditorTarget, clearEditorTarget, updateEditorHeading, openLinkEditor, closeLinkEditor],
  );

  return <EditorContext.Provider value={value}>{children}</EditorContext.Provider>;
}

export function useEditorContext(): EditorContextValue {
  const value = useContext(EditorContext);
  if (!value) throw new Error('useEditorContext must be used within an EditorContextProvider');
  return value;
}
