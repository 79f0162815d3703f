#pragma once
// RestoreFromCloud (guarded) and ApplyRemoteFolder: cloud copies of notes and
// folder records merged into the library.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace mathloom {

class App;
class OperationTable;

void registerCloudRestoreOperations(OperationTable& table);

nlohmann::json restoreFromCloudImpl(App& app, const std::string& name, const std::optional<std::string>& folderId,
                                    const std::string& fileId, const nlohmann::json& blocks,
                                    const nlohmann::json& settings);

}  // namespace mathloom
