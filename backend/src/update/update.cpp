/*
 * Connects the update module to the rest of the program by binding operation names to an Updater
 * and passing the start-up steps on to it. The handlers unpack positional arguments and return
 * what the Updater answers; only the version query is put together here, from build values and the
 * data folder.
 */
#include "update/update.h"

#include <cstdlib>
#include <string>

#include "kernel/folders.h"
#include "kernel/operation_table.h"
#include "kernel/result.h"
#include "kernel/version.h"
#include "update/updater.h"

namespace mathloom {

namespace {

// Where the library keeps its documents, as the settings window shows it:
// the data folder + "/files/", the home folder written as "~".
std::string storageFolderForDisplay() {
  std::string folder = (dataDir() / "files").string() + "/";
  const char* home = std::getenv("HOME");
  // The slash at the end makes the match stop at a folder boundary: with HOME "/home/user",
  // "/home/user/data/files/" becomes "~/data/files/", while "/home/user2/data/files/" stays whole.
  // An unset or empty HOME gives an empty prefix and no shortening.
  const std::string prefix = home && *home ? std::string(home) + "/" : std::string();
  if (!prefix.empty() && prefix != "/" && folder.starts_with(prefix)) folder = "~/" + folder.substr(prefix.size());
  return folder;
}

}  // namespace

std::unique_ptr<Updater> makeUpdater(const Services& services, PreferenceStore& preferences) {
  return std::make_unique<Updater>(services, preferences);
}

void registerUpdateOperations(OperationTable& table, Updater& updater) {
  table.add("GetAppVersion", [](const OperationArgs&) {
    return okResult({{"version", appVersion()},
                     {"platform", buildPlatform()},
                     {"arch", buildArch()},
                     {"storageFolder", storageFolderForDisplay()}});
  });
  // The handlers copy this pointer and do not own the Updater, so it must outlive each use of the
  // table.
  Updater* u = &updater;
  table.add("CheckForUpdate", [u](const OperationArgs&) { return u->checkForUpdate(); });
  table.add("GetUpdateState", [u](const OperationArgs&) { return u->getUpdateState(); });
  table.add("SkipUpdateVersion", [u](const OperationArgs& args) { return u->skipUpdateVersion(args.text(0)); });
  // A bare boolean, not a result map.
  table.add("CanSelfUpdate", [u](const OperationArgs&) { return nlohmann::json(u->canSelfUpdate()); });
  table.add("DownloadUpdate", [u](const OperationArgs&) { return u->downloadUpdate(); });
  table.add("CancelUpdateDownload", [u](const OperationArgs&) { return u->cancelUpdateDownload(); });
  table.add("SetUpdateGuard", [u](const OperationArgs& args) { return u->setUpdateGuard(args.boolean(0)); });
  table.add("ConfirmUpdateReady", [u](const OperationArgs& args) { return u->confirmUpdateReady(args.boolean(0)); });
  table.add("ApplyUpdateAndRestart", [u](const OperationArgs&) { return u->applyUpdateAndRestart(); });
}

void finishPendingUpdate(Updater& updater) { updater.finishPendingUpdate(); }

void startUpdateChecker(Updater& updater, bool justUpdated) { updater.startChecker(justUpdated); }

}  // namespace mathloom
