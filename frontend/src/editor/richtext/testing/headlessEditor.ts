// A field editor without a page, for tests and benchmarks.

import { registerHistory, createEmptyHistoryState } from '@lexical/history';
import { registerList } from '@lexical/list';
import { registerRichText } from '@lexical/rich-text';
import { mergeRegister } from '@lexical/utils';
import { createEditor, HISTORY_MERGE_TAG, type LexicalEditor } from 'lexical';
import { registerFieldCommands } from '../fieldCommands';
import { EDITOR_NAMESPACE, EDITOR_NODES, EDITOR_THEME, TEXT_HISTORY_MERGE_MS } from '../editorConfig';
import { $exportFieldHtml, $loadFieldHtml } from '../fieldHtml';

export interface TestEditor {
  editor: LexicalEditor;
  dispose: () => void;
  /** The editor's content written as stored HTML. */
  html: () => string;
}

export function createFieldEditor(html = '', heading = 'paragraph'): TestEditor {
  const editor = createEditor({
    namespace: EDITOR_NAMESPACE,
    nodes: [...EDITOR_NODES],
    theme: EDITOR_THEME,
    onError: (error) => {
      throw error;
    },
  });
  const root = document.createElement('div');
  root.contentEditable = 'true';
  document.body.append(root);
  editor.setRootElement(root);
  const unregister = mergeRegister(
    registerRichText(editor),
    registerList(editor),
    registerFieldCommands(editor),
    registerHistory(editor, createEmptyHistoryState(), TEXT_HISTORY_MERGE_MS),
  );
  editor.update(() => $loadFieldHtml(editor, html, heading), { discrete: true, tag: HISTORY_MERGE_TAG });
  return {
    editor,
    dispose: () => {
      unregister();
      editor.setRootElement(null);
      root.remove();
    },
    html: () => editor.getEditorState().read(() => $exportFieldHtml(editor)),
  };
}

const opened: TestEditor[] = [];

/** A field editor that disposeFieldEditors removes again (call that after each test). */
export function field(html: string, heading = 'paragraph'): TestEditor {
  const t = createFieldEditor(html, heading);
  opened.push(t);
  return t;
}

export function disposeFieldEditors(): void {
  opened.splice(0).forEach((t) => t.dispose());
}
