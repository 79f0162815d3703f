#pragma once
// The export module: the file operations exported pages go through (asking
// for a target, writing the page, opening it with its default program, a
// copy in the cache folder) and writing a page as PDF through the shell.

namespace mathloom {

class OperationTable;
struct Services;

// PromptSaveFileDialog, SaveTextFile, OpenExportedPath, ExportHTMLToTemp,
// ExportPDFNative.
void registerExportOperations(OperationTable& table, const Services& services);

}  // namespace mathloom
