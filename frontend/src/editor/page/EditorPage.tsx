// The editor page at "/note/:fileId". Each note gets a fresh page (keyed by
// its id), so history, editor context, selection and settings never carry
// over from one note to the next. The page owns its stores while it is open.

import { useState } from 'react';
import { useParams } from 'react-router';
import { DocumentSettingsProvider } from '../../appearance/DocumentSettingsProvider';
import { EditorContextProvider } from '../context/EditorContext';
import { WarningProvider } from '../context/WarningChannel';
import { BlockOpsProvider } from '../context/BlockOpsContext';
import { SelectionProvider } from '../selection/SelectionContext';
import { NoteEditor } from './NoteEditor';
import './editorPage.css';

export function EditorPage() {
  const { fileId = '' } = useParams();
  // Bumped when the note's file was replaced from the cloud: the page starts afresh from it.
  const [generation, setGeneration] = useState(0);
  return (
    <DocumentSettingsProvider key={`${fileId}:${generation}`}>
      <WarningProvider>
        <EditorContextProvider>
          <BlockOpsProvider>
            <SelectionProvider>
              <NoteEditor fileId={fileId} onReplaced={() => setGeneration((n) => n + 1)} />
            </SelectionProvider>
          </BlockOpsProvider>
        </EditorContextProvider>
      </WarningProvider>
    </DocumentSettingsProvider>
  );
}
