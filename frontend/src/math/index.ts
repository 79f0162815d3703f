// Typesetting LaTeX in rendered text, for fields, the contents panel and the library preview.

export { typesetMath, typesetMathInSteps, typesetField, FIELD_KATEX_OPTIONS, MATH_ERROR_COLOR, type TypesetOptions } from './typesetMath';
export { FIELD_DELIMITERS, CONTENTS_DELIMITERS, LIBRARY_PREVIEW_DELIMITERS, type Delimiter } from './delimiters';
