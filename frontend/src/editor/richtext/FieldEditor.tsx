// A field in edit mode: its own editor with the plugins of rich text and mathematics.

import { LexicalComposer, type InitialConfigType } from '@lexical/react/LexicalComposer';
import { ContentEditable } from '@lexical/react/LexicalContentEditable';
import { LexicalErrorBoundary } from '@lexical/react/LexicalErrorBoundary';
import { HistoryPlugin } from '@lexical/react/LexicalHistoryPlugin';
import { LinkPlugin } from '@lexical/react/LexicalLinkPlugin';
import { ListPlugin } from '@lexical/react/LexicalListPlugin';
import { RichTextPlugin } from '@lexical/react/LexicalRichTextPlugin';
import { useMemo } from 'react';
import { EDITOR_NAMESPACE, EDITOR_NODES, EDITOR_THEME, TEXT_HISTORY_MERGE_MS } from './editorConfig';
import { $loadFieldHtml } from './fieldHtml';
import { FloatingToolbarPlugin } from './FloatingToolbar';
import {
  ActiveEditorPlugin,
  CaretColorPlugin,
  EscapePlugin,
  FieldChangePlugin,
  FieldCommandsPlugin,
  FocusOnMountPlugin,
  HeadingPlugin,
  LatexPreviewPlugin,
  ShortcutsPlugin,
  TabKeyPlugin,
  TextHistoryPlugin,
} from './plugins';

export interface FieldEditorProps {
  value: string;
  heading: string;
  className: string;
  blockId: number | null;
  parentId: number | null;
  blockType: string | null;
  onChange: (html: string) => void;
  onFrameworkError: (error: Error) => void;
}

export function FieldEditor(props: FieldEditorProps) {
  const { value, heading, className, onFrameworkError } = props;
  // Made once per editor: a new value from outside creates a new editor.
  const initialConfig = useMemo<InitialConfigType>(
    () => ({
      namespace: EDITOR_NAMESPACE,
      nodes: EDITOR_NODES,
      theme: EDITOR_THEME,
      onError: (error) => onFrameworkError(error),
      // Runs as a history merge: loading is neither an undo step nor a change.
      editorState: (editor) => $loadFieldHtml(editor, value, heading),
    }),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [],
  );
  return (
    <LexicalComposer initialConfig={initialConfig}>
      <RichTextPlugin contentEditable={<ContentEditable className={className} />} ErrorBoundary={LexicalErrorBoundary} />
      <ListPlugin hasStrictIndent={false} shouldPreserveNumbering={false} />
      <LinkPlugin />
      <TabKeyPlugin />
      <FieldCommandsPlugin />
      <HistoryPlugin delay={TEXT_HISTORY_MERGE_MS} />
      <FieldChangePlugin onChange={props.onChange} />
      <ActiveEditorPlugin blockId={props.blockId} parentId={props.parentId} blockType={props.blockType} heading={heading} />
      <HeadingPlugin heading={heading} />
      <ShortcutsPlugin />
      <EscapePlugin />
      <TextHistoryPlugin />
      <CaretColorPlugin />
      <FloatingToolbarPlugin />
      <LatexPreviewPlugin />
      <FocusOnMountPlugin />
    </LexicalComposer>
  );
}
