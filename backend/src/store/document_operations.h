#pragma once
// SaveFile, OpenFile, ImportFile (guarded), PromptSaveDialog, PromptOpenDialog.

#include <filesystem>
#include <string>

namespace mathloom {

class OperationTable;
class Store;

void registerDocumentOperations(OperationTable& table, Store& store);

// The folder the dialogs start in and under whose "files" the library keeps
// its documents: the data folder.
std::filesystem::path defaultSaveDir();

// `path` unless its extension is exactly ".mathloom", else `path` + ".mathloom".
std::string withMathloomExtension(const std::string& path);

}  // namespace mathloom
