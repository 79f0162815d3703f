// The side toolbar: "Blocks" and "Format" tabs, collapsible. While a text is
// being edited its panel belongs to the text tools.

import { useEditorContext } from '../context/EditorContext';
import { useBlocks } from '../context/BlockOpsContext';
import { findBlock } from '../model/tree';
import { useSelectedIds } from '../selection/SelectionContext';
import { DividerSettings } from './DividerSettings';
import { FormatPicker } from './FormatPicker';
import { keepFocus } from './keepFocus';
import { Palette } from './Palette';
import { TextTools } from './TextTools';

export type ToolbarTab = 'blocks' | 'format';

export interface SideToolbarProps {
  tab: ToolbarTab;
  onTab: (tab: ToolbarTab) => void;
  collapsed: boolean;
  onToggle: () => void;
}

export function SideToolbar({ tab, onTab, collapsed, onToggle }: SideToolbarProps) {
  const { activeEditor } = useEditorContext();
  const editing = activeEditor !== null;
  const tabButton = (value: ToolbarTab, label: string) => (
    <button
      type="button"
      className={!editing && tab === value ? 'toolbar-tab active' : 'toolbar-tab'}
      onMouseDown={keepFocus}
      onClick={() => onTab(value)}
    >
      {label}
    </button>
  );
  return (
    <aside className={collapsed ? 'toolbar collapsed' : 'toolbar'}>
      <div className="toolbar-head">
        <button type="button" className="side-toolbar-collapse" onMouseDown={keepFocus} onClick={onToggle} aria-label="Toggle toolbar">
          {collapsed ? '◀' : '▶'}
        </button>
        {!collapsed && (
          <div className="toolbar-tabs">
            {tabButton('blocks', 'Blocks')}
            {tabButton('format', 'Format')}
          </div>
        )}
      </div>
      {!collapsed && (
        <div className="toolbar-content">
          {editing ? <TextTools /> : tab === 'blocks' ? <BlocksTab /> : <FormatPicker />}
        </div>
      )}
    </aside>
  );
}

function BlocksTab() {
  const selected = useSelectedIds();
  const { blocks } = useBlocks();
  const only = selected.length === 1 ? findBlock(blocks, selected[0]) : null;
  return only?.type === 'divider' ? <DividerSettings block={only} /> : <Palette />;
}
