// The exported page's own layout (sidebar, containers, toolbar) and its print
// rules; the note's look comes from the document stylesheet.

export const PAGE_LAYOUT_CSS = `
html { scroll-behavior: smooth; }
body { background: linear-gradient(180deg, #fdf7f9, #ffecf9) fixed; color: #7c4a6e; min-height: 100vh; padding: 2rem 1rem 4rem; margin: 0; box-sizing: border-box; }
#nav-sidebar { position: fixed; left: 0; top: 0; width: 250px; height: 100vh; overflow-y: auto; background: #fdf7f9; border-right: 1px solid #e8d5df; padding: 20px; box-sizing: border-box; z-index: 1000; transition: transform 0.3s, width 0.3s; }
#nav-sidebar.collapsed { transform: translateX(-250px); }
#nav-sidebar h4 { font-size: 1.1rem; color: #7c4a6e; border-bottom: 2px solid #d8a4c3; text-align: center; margin: 0 0 12px; padding-bottom: 8px; }
#toc-list { list-style: none; padding: 0; margin: 0; }
#toc-list li { margin: 8px 0; }
#nav-sidebar a { text-decoration: none; color: #9b6b8a; font-size: 0.9rem; display: block; padding: 5px 10px; border-radius: 6px; }
#nav-sidebar a:hover { background: #f9f2f6; color: #5a3d4f; }
#nav-sidebar a.nav-h1 { padding-left: 0.5rem; font-size: 0.88rem; font-weight: 600; color: #7c4a6e; }
#nav-sidebar a.nav-h2 { padding-left: 1.2rem; font-size: 0.84rem; }
#nav-sidebar a.nav-h3 { padding-left: 1.9rem; font-size: 0.82rem; }
#nav-sidebar a.active { background: linear-gradient(135deg, #e8d5df, #f9f2f6); color: #5a3d4f; font-weight: 600; border-left: 3px solid #d8a4c3; padding-left: 12px; }
#nav-collapse-btn { position: fixed; left: 250px; top: 50%; transform: translateY(-50%); width: 24px; height: 48px; background: white; border: 1px solid #e8d5df; border-left: none; border-radius: 0 8px 8px 0; z-index: 1001; cursor: pointer; color: #7c4a6e; padding: 0; transition: left 0.3s; }
#nav-sidebar.collapsed ~ #nav-collapse-btn, body.nav-collapsed #nav-collapse-btn { left: 0; }
#nav-toggle { display: none; }
.toc-empty { font-size: 0.8rem; color: #9b6b8a; font-style: italic; text-align: center; }
body .note-container { width: auto; margin: 0 0 2rem 250px; padding: 20px 40px; max-width: calc(100% - 250px); transition: margin-left 0.3s; }
body.nav-collapsed .note-container { margin-left: 150px; }
#preview-toolbar { position: fixed; top: 16px; right: 16px; z-index: 2000; background: white; border: 1px solid #e8d5df; border-radius: 8px; padding: 6px; }
#preview-toolbar button { background: #7c4a6e; color: white; border: none; border-radius: 6px; padding: 6px 12px; cursor: pointer; font: inherit; }
#preview-toolbar button:hover { background: #5a3d4f; }
@media (max-width: 768px) {
  body { padding: 1rem; }
  #nav-sidebar { transform: translateX(-100%); }
  #nav-sidebar.open { transform: none; }
  #nav-collapse-btn { display: none; }
  #nav-toggle { display: block; position: fixed; top: 15px; left: 15px; z-index: 1001; background: white; border: 1px solid #e8d5df; border-radius: 6px; padding: 6px 10px; color: #7c4a6e; }
  body .note-container, body.nav-collapsed .note-container { margin-left: 0; max-width: 100%; padding: 20px; }
}
body.nav-open { overflow: hidden; }
`;

export const PRINT_CSS = `
@page { size: A4; margin: 5mm; }
@media print {
  html, body { height: auto; }
  body { padding: 0; background: white; }
  body .note-container, body.nav-collapsed .note-container { box-shadow: none; border-radius: 0; margin: 0; max-width: 100%; }
  .note-container.html-new-page { break-before: page; page-break-before: always; }
  .note-container .block-wrapper, .note-container .block, .note-container .collapsible-container { break-inside: avoid; page-break-inside: avoid; box-shadow: none; }
  .note-container .collapsible-container .collapsible-content { display: block; height: auto; max-height: none; overflow: visible; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  #nav-sidebar, #nav-toggle, #nav-collapse-btn, #preview-toolbar { display: none; }
}
`;
