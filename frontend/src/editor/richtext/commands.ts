// Commands on the active editor, as the toolbars and shortcuts call them.
// Each does nothing without an editor.

export { formatAlign, toggleQuote, TOGGLE_QUOTE_COMMAND, type Alignment } from './blockCommands';
export { applyLink, getCurrentLink, APPLY_LINK_COMMAND } from './linkCommands';
export { formatList, getSelectedListType, FORMAT_LIST_COMMAND, type ListKind } from './listCommands';
export { applyColor, applyFontFamily, applyFontSize, applyGradient, PATCH_TEXT_STYLE_COMMAND } from './styleCommands';
export { formatText, type TextFormat } from './textCommands';
export { getFontOptions } from './fonts';
