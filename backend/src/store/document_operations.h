#pragma once
// SaveFile, OpenFile, ImportFile (guarded), PromptSaveDialog, PromptOpenDialog.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace mathloom {

class App;
class OperationTable;

void registerDocumentOperations(OperationTable& table);

nlohmann::json saveFileImpl(App& app, const std::string& path, const nlohmann::json& blocks,
                            const nlohmann::json& settings);
nlohmann::json openFileImpl(const std::string& path);
nlohmann::json importFileImpl(App& app, const std::optional<std::string>& folderId);

// The folder the dialogs start in and under whose "files" the library keeps
// its documents: the data folder.
std::filesystem::path defaultSaveDir();

// `path` unless its extension is exactly ".mathloom", else `path` + ".mathloom".
std::string withMathloomExtension(const std::string& path);

}  // namespace mathloom
