// The side panel's text tools while a field is in edit mode: heading,
// format, insert and colour groups. Every control acts on the active editor
// and keeps the focus there (a press does not move it).

import { useEffect, useRef, useState, type ReactNode } from 'react';
import { useOptionalAppPreferences } from '../../appearance/AppPreferencesProvider';
import { useNoteAppearance } from '../../appearance/DocumentSettingsProvider';
import { useBlockOps, useBlocks } from '../context/BlockOpsContext';
import { useEditorContext } from '../context/EditorContext';
import { blockColoursFor } from '../richtext/blockColours';
import { applyColor, applyGradient, formatAlign, formatList, formatText, toggleQuote, type Alignment, type TextFormat } from '../richtext/commands';
import { FontFamilySelect, FontSizeSelect } from '../richtext/FontControls';
import { PickerHistoryDebounce } from '../richtext/colorHistory';
import { GRADIENTS } from '../richtext/gradients';
import { ColorPanel } from './ColorPanel';
import { keepFocus } from './keepFocus';

const HEADINGS: readonly [string, string][] = [
  ['h1', 'Heading 1'],
  ['h2', 'Heading 2'],
  ['h3', 'Heading 3'],
  ['paragraph', 'Paragraph'],
];

const FORMATS: readonly [TextFormat, string, ReactNode][] = [
  ['bold', 'Bold (Ctrl+B)', <b key="b">B</b>],
  ['italic', 'Italic (Ctrl+I)', <i key="i">I</i>],
  ['underline', 'Underline (Ctrl+U)', <u key="u">U</u>],
  ['strikethrough', 'Strikethrough (Ctrl+Shift+X)', <s key="s">S</s>],
];

const ALIGNMENTS: readonly [Alignment, string, string][] = [
  ['left', 'Align Left', '⇤'],
  ['center', 'Align Center', '↔'],
  ['right', 'Align Right', '⇥'],
];

const CUSTOM_KEYS = ['custom1', 'custom2', 'custom3', 'custom4'] as const;

function ToolButton(props: { title: string; disabled: boolean; selected?: boolean; onPress: () => void; className?: string; children: ReactNode }) {
  const { title, disabled, selected = false, onPress, className = 'text-tool', children } = props;
  return (
    <button
      type="button"
      tabIndex={-1}
      title={title}
      aria-label={title}
      aria-pressed={selected}
      className={selected ? `${className} selected` : className}
      disabled={disabled}
      onMouseDown={keepFocus}
      onClick={onPress}
    >
      {children}
    </button>
  );
}

function Swatch(props: { title: string; colour: string; disabled: boolean; active: boolean; onPress: () => void; children?: ReactNode }) {
  const { title, colour, disabled, active, onPress, children } = props;
  return (
    <ToolButton title={title} disabled={disabled} selected={active} onPress={onPress} className={active ? 'color-swatch active' : 'color-swatch'}>
      <span className="swatch-fill" style={{ background: colour }} />
      {children}
    </ToolButton>
  );
}

const same = (a: string | null, b: string) => a !== null && a.replace(/\s+/g, '').toLowerCase() === b.replace(/\s+/g, '').toLowerCase();

export function TextTools() {
  const { activeEditor: editor, activeFormats, activeHeading, activeBlockId, activeBlockType, updateEditorFormats, updateEditorHeading, openLinkEditor } =
    useEditorContext();
  const { updateBlock } = useBlockOps();
  const { blocks } = useBlocks();
  const { customColors, setCustomColors } = useNoteAppearance();
  const preferences = useOptionalAppPreferences();
  const [openPanel, setOpenPanel] = useState<string | null>(null);
  const addLocal = preferences?.addColorHistoryLocal;
  const addLocalNow = useRef(addLocal);
  addLocalNow.current = addLocal;
  const [debounce] = useState(() => new PickerHistoryDebounce((color) => addLocalNow.current?.(color)));
  useEffect(() => () => debounce.cancel(), [debounce]);
  const off = editor === null;
  // Only a paragraph's text takes a heading; lists stay out of headings.
  const headingsOff = off || activeBlockType !== 'paragraph' || activeBlockId === null;
  const listsOff = off || activeHeading !== 'paragraph';

  const setHeading = (heading: string) => {
    if (activeBlockId === null) return;
    updateBlock(activeBlockId, { heading });
    updateEditorHeading(heading);
  };
  const colour = (value: string) => {
    applyColor(editor, value);
    updateEditorFormats((previous) => ({ ...previous, color: value }));
  };
  const gradient = (key: string) => {
    applyGradient(editor, key);
    updateEditorFormats((previous) => ({ ...previous, color: null }));
  };
  const blockColours = blockColoursFor(blocks, activeBlockId);

  const setCustom = (key: string, value: string) => setCustomColors({ ...customColors, [key]: value });
  const pressCustom = (key: string) => {
    const value = customColors[key];
    if (!same(activeFormats.color, value)) return colour(value);
    if (openPanel === key) {
      // Closing the panel from its swatch keeps the colour in the stored history.
      debounce.cancel();
      void preferences?.addColorToHistory(value);
      setOpenPanel(null);
    } else setOpenPanel(key);
  };
  const panelKey = openPanel !== null && !off ? openPanel : null;

  return (
    <div className="text-tools">
      <div className="palette-label">heading</div>
      <div className="text-tools-row">
        {HEADINGS.map(([value, title]) => (
          <ToolButton key={value} title={title} disabled={headingsOff} selected={!headingsOff && activeHeading === value} onPress={() => setHeading(value)}>
            {value === 'paragraph' ? '¶' : value.toUpperCase()}
          </ToolButton>
        ))}
      </div>
      <hr className="palette-rule" />
      <div className="palette-label">format</div>
      <div className="text-tools-row">
        {FORMATS.map(([format, title, icon]) => (
          <ToolButton key={format} title={title} disabled={off} selected={activeFormats[format]} onPress={() => formatText(editor, format)}>
            {icon}
          </ToolButton>
        ))}
      </div>
      <div className="text-tools-row">
        {ALIGNMENTS.map(([alignment, title, icon]) => (
          <ToolButton key={alignment} title={title} disabled={off} selected={!off && activeFormats.align === alignment} onPress={() => formatAlign(editor, alignment)}>
            {icon}
          </ToolButton>
        ))}
        <ToolButton title="Ordered List (Ctrl+Shift+7)" disabled={listsOff} selected={activeFormats.listType === 'number'} onPress={() => formatList(editor, 'ol')}>
          1.
        </ToolButton>
        <ToolButton title="Unordered List (Ctrl+Shift+8)" disabled={listsOff} selected={activeFormats.listType === 'bullet'} onPress={() => formatList(editor, 'ul')}>
          •
        </ToolButton>
      </div>
      <div className="text-tools-row">
        <FontFamilySelect />
        <FontSizeSelect />
      </div>
      <hr className="palette-rule" />
      <div className="palette-label">insert</div>
      <div className="text-tools-row">
        {/* The link editor shows beside selected text only: with a bare caret it would open unseen. */}
        <ToolButton title="Link (Ctrl+K)" disabled={off} selected={activeFormats.link} onPress={() => window.getSelection()?.isCollapsed === false && openLinkEditor()}>
          🔗
        </ToolButton>
        <ToolButton title="Inline code (Ctrl+E)" disabled={off} selected={activeFormats.code} onPress={() => formatText(editor, 'code')}>
          {'</>'}
        </ToolButton>
        <ToolButton title="Quote (Ctrl+')" disabled={off} selected={activeFormats.quote} onPress={() => toggleQuote(editor)}>
          ❝
        </ToolButton>
      </div>
      <hr className="palette-rule" />
      <div className="palette-label">color</div>
      <div className="text-tools-row">
        <Swatch title="Block color" colour={blockColours.block} disabled={off} active={same(activeFormats.color, blockColours.block)} onPress={() => colour(blockColours.block)} />
        <Swatch title="Block title color" colour={blockColours.title} disabled={off} active={same(activeFormats.color, blockColours.title)} onPress={() => colour(blockColours.title)} />
        {CUSTOM_KEYS.map((key, index) => {
          const current = same(activeFormats.color, customColors[key]);
          return (
            <Swatch key={key} title={`Custom color ${index + 1}`} colour={customColors[key]} disabled={off} active={current} onPress={() => pressCustom(key)}>
              {current && <span className="swatch-chevron">{panelKey === key ? '▴' : '▾'}</span>}
            </Swatch>
          );
        })}
      </div>
      {panelKey && (
        <ColorPanel
          color={customColors[panelKey]}
          history={preferences?.colorHistory ?? []}
          onChoose={(value) => {
            setCustom(panelKey, value);
            addLocal?.(value);
            colour(value);
          }}
          onPick={(value) => {
            setCustom(panelKey, value);
            colour(value);
            debounce.moved(value);
          }}
          onSave={() => void preferences?.addColorToHistory(customColors[panelKey])}
        />
      )}
      <div className="text-tools-row">
        {GRADIENTS.map((g) => (
          <Swatch key={g.key} title={g.title} colour={g.background} disabled={off} active={false} onPress={() => gradient(g.key)} />
        ))}
      </div>
    </div>
  );
}
