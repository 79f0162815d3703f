#include "update/update.h"

#include <cstdlib>
#include <string>

#include "kernel/folders.h"
#include "kernel/operation_table.h"
#include "kernel/result.h"
#include "kernel/services.h"
#include "kernel/version.h"

namespace mathloom {

namespace {

// Where the library keeps its documents, as the settings window shows it:
// the data folder + "/files/", the home folder written as "~".
std::string storageFolderForDisplay() {
  std::string folder = (dataDir() / "files").string() + "/";
  const char* home = std::getenv("HOME");
  const std::string prefix = home && *home ? std::string(home) + "/" : std::string();
  if (!prefix.empty() && prefix != "/" && folder.starts_with(prefix)) folder = "~/" + folder.substr(prefix.size());
  return folder;
}

}  // namespace

void registerUpdateOperations(OperationTable& table, const Services&) {
  table.add("GetAppVersion", [](const OperationArgs&) {
    return okResult({{"version", appVersion()},
                     {"platform", buildPlatform()},
                     {"arch", buildArch()},
                     {"storageFolder", storageFolderForDisplay()}});
  });
}

// The update machinery is not built yet; these start-up steps have nothing to do.
void finishPendingUpdate(const Services&, bool) {}
void startUpdateChecker(const Services&) {}

}  // namespace mathloom
