// The plugins of a field's editor in edit mode, one file each, each wiring one behaviour.

export { ActiveEditorPlugin, type ActiveEditorPluginProps } from './ActiveEditorPlugin';
export { CaretColorPlugin } from './CaretColorPlugin';
export { EscapePlugin } from './EscapePlugin';
export { FieldChangePlugin } from './FieldChangePlugin';
export { FieldCommandsPlugin } from './FieldCommandsPlugin';
export { FocusOnMountPlugin } from './FocusOnMountPlugin';
export { HeadingPlugin } from './HeadingPlugin';
export { LatexPreviewPlugin } from './LatexPreviewPlugin';
export { ShortcutsPlugin } from './ShortcutsPlugin';
export { TabKeyPlugin } from './TabKeyPlugin';
export { TextHistoryPlugin } from './TextHistoryPlugin';
