// What the editor page, the side text toolbar and the blocks use of rich text.

export { RichTextField, type RichTextFieldProps, KEEPS_EDITING_SELECTOR, KEEPS_FOCUS_SELECTOR, RENDER_FAILURE_KIND } from './RichTextField';
export * from './commands';
export { FontFamilySelect, FontSizeSelect } from './FontControls';
export { LinkEditor } from './LinkEditor';
export { FONT_FAMILIES, FONT_SIZES, type FontOption } from './fonts';
export { GRADIENTS, gradientKeyOf, textColourOf, caretColourOf, type TextColour } from './gradients';
export { FIELD_KEYMAP, type FieldShortcutContext } from './fieldKeymap';
export { linkAddress } from './linkAddress';
export { sanitizeFieldHtml, isBlankFieldHtml } from './viewHtml';
