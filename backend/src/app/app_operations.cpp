/*
 * Adds two handlers that ignore the App and their arguments: one packs three build facts through
 * okResult, the other answers a bare JSON string.
 */
#include "app/app_operations.h"

#include "app/oauth_callback.h"
#include "app/operation_table.h"
#include "app/result.h"
#include "app/version.h"

namespace mathloom {

void registerAppOperations(OperationTable& table) {
  table.add("GetAppVersion", [](App&, const OperationArgs&) {
    return okResult({{"version", appVersion()}, {"platform", buildPlatform()}, {"arch", buildArch()}});
  });
  table.add("GetPendingOAuthURL", [](App&, const OperationArgs&) { return nlohmann::json(takePendingOAuthURL()); });
}

}  // namespace mathloom
