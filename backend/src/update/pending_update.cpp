/*
 * Carries the expected result of an update across a restart in a small JSON marker. One run writes
 * the version it leaves and the version it installs; the next start reads the marker, deletes it
 * and compares the expected version with the one now running. The comparison becomes an event with
 * a payload for the interface and a line in the log. A separate step clears files of older update
 * mechanisms and does not depend on the marker.
 */
#include "update/pending_update.h"

#include "core/json_reader.h"
#include "core/json_writer.h"
#include "kernel/file_logger.h"
#include "kernel/folders.h"
#include "platform/files.h"
#include "platform/installation.h"
#include "platform/regular_files.h"
#include "platform/run_process.h"
#include "update/version_rules.h"

namespace mathloom {

fs::path pendingUpdatePath() { return dataDir() / "pending-update.json"; }

std::expected<void, std::string> writePendingUpdate(const std::string& from, const std::string& to,
                                                    const std::string& at) {
  // ordered_json keeps the members in the order they are added; the plain json type would sort
  // them by key.
  nlohmann::ordered_json marker;
  marker["from"] = trimVersion(from);
  marker["to"] = trimVersion(to);
  marker["at"] = at;
  if (auto made = platform::makeDirs(dataDir()); !made) return made;
  return platform::writeFileAtomic(pendingUpdatePath(), writeJson(marker));
}

void removePendingUpdate() { (void)platform::removeFile(pendingUpdatePath()); }

std::optional<UpdateOutcome> takePendingUpdate(const std::string& runningVersion,
                                               const std::string& defaultDownloadUrl) {
  // The marker is a few versions and a time; a FIFO or a device in its
  // place must not hold up the start.
  const auto text = platform::readOwnFile(pendingUpdatePath(), platform::kMaxSmallFileBytes);
  // Two levels: the outer one is a failed read, which is logged, the inner one an absent marker,
  // the ordinary case at start.
  if (!text) {
    fileLogger().Info("pending update marker ignored: " + text.error());
    return std::nullopt;
  }
  if (!*text) return std::nullopt;
  const auto marker = parseJson(**text);
  // Deleted before its content is judged, so an outcome is reported once and a marker that does
  // not parse is not met again at the next start.
  removePendingUpdate();
  if (!marker || !marker->is_object()) return std::nullopt;
  // A missing member and one that is not a string both read as empty text.
  const auto field = [&](const char* key) {
    const auto it = marker->find(key);
    return it != marker->end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  const std::string from = field("from");
  const std::string to = field("to");
  const std::string running = trimVersion(runningVersion);
  // With a marker from 1.4.0 to 1.5.0, running 1.5.0 reports completed, while running 1.4.0
  // reports failed with 1.5.0 as expected. A marker without "to" also takes the failed path.
  if (!to.empty() && trimVersion(to) == running) {
    fileLogger().Info("update verified: now running " + running + " (from " + from + ")");
    return UpdateOutcome{"update:completed", {{"version", running}, {"from", from}}};
  }
  const std::string message =
      "update did not apply: running " + running + " but expected " + to + " (the payload contained the wrong version?)";
  fileLogger().Error(message);
  return UpdateOutcome{"update:failed",
                       {{"message", message}, {"current", running}, {"expected", to}, {"downloadUrl", defaultDownloadUrl}}};
}

void cleanupStaleFiles() {
  const auto executable = platform::executablePath();
  if (!executable) return;
  (void)platform::removeFile(executable->parent_path() / "mathloom.new");
  fs::path backup = *executable;
  // The += operator appends without a separator: "/opt/mathloom" becomes "/opt/mathloom.old", a
  // file beside the executable.
  backup += ".old";
  if (platform::fileExists(backup))
    fileLogger().Warning("rollback backup present: " + backup.string() +
                         " (delete it manually if you don't need a rollback)");
  for (const char* script : {"mathloom-install-update.sh", "mathloom-relaunch.sh"})
    (void)platform::removeFile(tempDir() / script);
}

}  // namespace mathloom
