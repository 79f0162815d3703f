// One rich-text field with its providers, for end-to-end tests: the field,
// a heading chooser, the stored HTML, the active formats and the warning.

import { useState } from 'react';
import { EditorContextProvider, useEditorContext } from '../editor/context/EditorContext';
import { useWarning, WarningProvider } from '../editor/context/WarningChannel';
import { RichTextField } from '../editor/richtext/RichTextField';

const HEADINGS = ['paragraph', 'h1', 'h2', 'h3'];

function PlaygroundBody({ initialValue }: { initialValue: string }) {
  const [value, setValue] = useState(initialValue);
  const [heading, setHeading] = useState('paragraph');
  const [editing, setEditing] = useState(false);
  const { activeFormats, updateEditorHeading, textHistory } = useEditorContext();
  const { warning } = useWarning();
  return (
    <div className="rich-text-playground" style={{ padding: '80px 40px' }}>
      <div className="playground-controls">
        <select
          className="playground-heading"
          value={heading}
          onChange={(e) => {
            setHeading(e.target.value);
            updateEditorHeading(e.target.value);
          }}
        >
          {HEADINGS.map((h) => (
            <option key={h} value={h}>
              {h}
            </option>
          ))}
        </select>
        <button type="button" className="playground-undo" disabled={!textHistory?.canUndo} onMouseDown={(e) => e.preventDefault()} onClick={() => textHistory?.undo()}>
          Undo
        </button>
      </div>
      <div data-block-id="1" className="playground-block">
        <RichTextField value={value} onChange={setValue} heading={heading} onEditStateChange={setEditing} blockId={1} parentId={null} blockType="paragraph" />
      </div>
      <p className="playground-outside">Outside the field</p>
      <pre className="playground-editing">{String(editing)}</pre>
      <pre className="playground-html">{value}</pre>
      <pre className="playground-formats">{JSON.stringify(activeFormats)}</pre>
      {warning && <div className={`warning-bar warning-${warning.type}`}>{warning.message}</div>}
    </div>
  );
}

export function RichTextPlayground({ initialValue = '' }: { initialValue?: string }) {
  return (
    <WarningProvider>
      <EditorContextProvider>
        <PlaygroundBody initialValue={initialValue} />
      </EditorContextProvider>
    </WarningProvider>
  );
}
