#pragma once
// The update machinery of one process: the cached update state and its
// lock, the download and its lock, the restart handshake, and the start-up
// outcome of an earlier update. Lock order: download lock, then the state
// lock, then the preferences' prefMu.

#include <chrono>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stop_token>
#include <string>

#include "kernel/services.h"
#include "update/pending_update.h"
#include "update/restart_handshake.h"
#include "update/update_state.h"

namespace mathloom {

class PreferenceStore;

struct UpdaterTimings {
  std::chrono::milliseconds checkDelay{15000};      // start-up to the automatic check
  std::chrono::milliseconds confirmWait{15000};     // how long a restart waits for the editor
  std::chrono::milliseconds progressInterval{120};  // least time between progress events
};

class Updater {
 public:
  Updater(const Services& services, PreferenceStore& preferences, UpdaterTimings timings = {});

  // Operations (answer maps).
  nlohmann::json getUpdateState();
  nlohmann::json checkForUpdate();
  nlohmann::json skipUpdateVersion(const std::string& version);
  bool canSelfUpdate() const;
  nlohmann::json downloadUpdate();
  nlohmann::json cancelUpdateDownload();
  nlohmann::json setUpdateGuard(bool enabled);
  nlohmann::json confirmUpdateReady(bool saved);
  nlohmann::json applyUpdateAndRestart();

  // The cached state, or a fresh one when forced or when none is cached.
  // `background`: a check nobody asked for, whose transport failures are
  // logged below warning level (an offline machine must not fill the report queue).
  UpdateState refreshUpdateState(bool force, bool background = false);

  // Start-up: leftovers, then the marker of an earlier update. Its outcome
  // goes to the interface once it listens (see deliverOutcome).
  void finishPendingUpdate();
  // Start-up: the one automatic check, on the task runner.
  void startChecker(bool justUpdated);
  // The body of that task, for tests.
  void runAutomaticCheck(std::stop_token stop);

 private:
  UpdateState buildFresh(bool background);
  void offerIfWanted(const UpdateState& state);
  void runDownload(UpdateState state, std::stop_token cancel);
  nlohmann::json launchFailure(const std::string& message);
  void deliverOutcome(UpdateOutcome outcome);

  const Services& services_;
  PreferenceStore& preferences_;
  UpdaterTimings timings_;

  std::mutex downloadMu_;
  bool downloading_ = false;
  std::optional<std::stop_source> cancelDownload_;
  std::filesystem::path downloadedInstaller_;
  std::string downloadedVersion_;
  std::string downloadedSha256_;

  std::mutex stateMu_;
  std::optional<UpdateState> cached_;

  UpdateGuard guard_;
  UpdateAckGate gate_;

  // The start-up outcome waits here until the interface first asks for the
  // update state: an event sent before the page subscribed would be lost.
  std::mutex outcomeMu_;
  bool interfaceListening_ = false;
  std::optional<UpdateOutcome> heldOutcome_;
};

}  // namespace mathloom
