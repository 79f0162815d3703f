// The one stylesheet of notes, as text: the editor puts it into the page once,
// and the export embeds the very same text in exported pages.

import { useEffect } from 'react';
import DOCUMENT_STYLESHEET from './documentStyles.css?raw';

export { DOCUMENT_STYLESHEET };

const STYLE_ELEMENT_ID = 'mathloom-document-stylesheet';

/** Puts the note stylesheet into the page (once; it stays for later pages). */
export function useDocumentStylesheet(): void {
  useEffect(() => {
    if (document.getElementById(STYLE_ELEMENT_ID)) return;
    const style = document.createElement('style');
    style.id = STYLE_ELEMENT_ID;
    style.textContent = DOCUMENT_STYLESHEET;
    document.head.appendChild(style);
  }, []);
}
