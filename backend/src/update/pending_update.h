#pragma once
// The marker an update restart leaves behind ("pending-update.json" in the
// data folder), what the next start makes of it, and the leftovers of older
// update mechanisms.

#include <expected>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace mathloom {

namespace fs = std::filesystem;

fs::path pendingUpdatePath();

// Writes {"from", "to", "at"} (both versions trimmed), two-space indented.
std::expected<void, std::string> writePendingUpdate(const std::string& from, const std::string& to,
                                                    const std::string& at);
void removePendingUpdate();

// An event for the interface: its name and payload.
struct UpdateOutcome {
  std::string event;  // "update:completed" or "update:failed"
  nlohmann::json payload;
};

// Reads and deletes the marker. None when there is none or it does not
// parse; else whether the running version is the one it expected (the log
// line is written here).
std::optional<UpdateOutcome> takePendingUpdate(const std::string& runningVersion,
                                               const std::string& defaultDownloadUrl);

// Deletes "mathloom.new" beside the executable and the old installer
// scripts in the temporary folder; warns about a rollback copy (".old").
void cleanupStaleFiles();

}  // namespace mathloom
