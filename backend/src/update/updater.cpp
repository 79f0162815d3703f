/*
 * Runs the update from check to restart. A check fetches the manifest, condenses it into a state
 * and caches that; downloadUpdate accepts only a verified state and hands the transfer to a task,
 * which records the installer with its digest; applyUpdateAndRestart lets the editor save, checks
 * the digest again, starts the installer and quits. Work on tasks reports through events, while
 * the operations answer with JSON maps. Separate locks guard the state, the download and the
 * start-up outcome.
 */
#include "update/updater.h"

#include <condition_variable>
#include <cstdlib>

#include "kernel/file_logger.h"
#include "kernel/result.h"
#include "kernel/version.h"
#include "platform/installation.h"
#include "platform/run_process.h"
#include "store/preferences.h"
#include "update/check_schedule.h"
#include "update/installer_download.h"
#include "update/update_settings.h"
#include "update/version_rules.h"

namespace mathloom {

using nlohmann::json;

// Services and preferences are held by reference and must outlive this object, which in turn must
// outlive its tasks, since they capture this.
Updater::Updater(const Services& services, PreferenceStore& preferences, UpdaterTimings timings)
    : services_(services), preferences_(preferences), timings_(timings) {}

// ---- State -------------------------------------------------------------

UpdateState Updater::buildFresh(bool background) {
  const std::string location = updateManifestUrl();
  const std::string current = appVersion();
  const auto manifest = readUpdateManifest(location, current);
  const std::string now = formatLocalRfc3339(services_.clock.now());
  // canSelfUpdate looks at the file system, and buildUpdateState ignores its answer without a
  // manifest, so it is asked only after a successful read.
  const UpdateStateInputs inputs{.current = current,
                                 .publicKey = updatePublicKey(),
                                 .defaultDownloadUrl = defaultDownloadPage(),
                                 .skipVersion = loadPreferences().skipVersion,
                                 .canSelfUpdate = manifest ? canSelfUpdate() : false,
                                 .checkedAt = now};
  UpdateState state = buildUpdateState(manifest, inputs);

  if (!manifest) {
    const std::string line = "update check failed (" + location + "): " + manifest.error();
    if (background) fileLogger().Info(line);
    else fileLogger().Warning(line);
  } else if (state.hasUpdate) {
    fileLogger().Info("update available: " + state.current + " -> " + state.latest +
                      " (verified=" + (state.verified ? "true" : "false") +
                      " selfUpdate=" + (state.canSelfUpdate ? "true" : "false") + ")");
  } else if (!state.error.empty()) {
    // A rejected signature ends up here, because buildUpdateState returns it with hasUpdate still
    // false.
    fileLogger().Warning(state.error);
  } else {
    fileLogger().Info("no update available (current=" + state.current + ", manifest=" + location + ")");
  }
  // Failed checks are recorded as well; this is the time runAutomaticCheck later passes to
  // automaticCheckDue.
  changePreferences(preferences_, [&now](Preferences& prefs) { prefs.lastUpdateCheckAt = now; });
  return state;
}

UpdateState Updater::refreshUpdateState(bool force, bool background) {
  // Held during the whole fetch, so checks do not overlap: a second caller waits, and unless it
  // forces a check it then gets the cached result. Failed results are cached too.
  std::lock_guard lock(stateMu_);
  if (!force && cached_) return *cached_;
  cached_ = buildFresh(background);
  return *cached_;
}

void Updater::offerIfWanted(const UpdateState& state) {
  if (state.success && state.hasUpdate && !state.skipped) services_.events.emit("update:available", updateStateToJson(state));
}

json Updater::getUpdateState() {
  std::optional<UpdateOutcome> outcome;
  {
    // Setting the flag and taking the held outcome under one lock leaves no gap: deliverOutcome
    // either stored its outcome before this or sees the flag and emits it itself. The event goes
    // out after the lock is released.
    std::lock_guard lock(outcomeMu_);
    interfaceListening_ = true;
    outcome.swap(heldOutcome_);
  }
  if (outcome) services_.events.emit(outcome->event, outcome->payload);

  {
    std::lock_guard lock(stateMu_);
    if (cached_) return updateStateToJson(*cached_);
  }
  // The first call answers at once with a placeholder; the real result follows as an
  // "update:available" event if there is something to offer.
  const auto started = services_.tasks.run([this](std::stop_token) {
    const UpdateState state = refreshUpdateState(true, true);
    offerIfWanted(state);
  });
  if (!started) fileLogger().Info("update check not started: " + started.error());
  return updateStateToJson(placeholderUpdateState(appVersion(), defaultDownloadPage()));
}

// The caller gets the result directly, so no offer event is sent, and a failed fetch is logged as
// a warning.
json Updater::checkForUpdate() { return updateStateToJson(refreshUpdateState(true)); }

json Updater::skipUpdateVersion(const std::string& version) {
  const std::string skip = trimVersion(version);
  changePreferences(preferences_, [&skip](Preferences& prefs) { prefs.skipVersion = skip; });
  {
    std::lock_guard lock(stateMu_);
    if (cached_ && trimVersion(cached_->latest) == skip) cached_->skipped = true;
  }
  return okResult({{"skipVersion", skip}});
}

// ---- Self-update ---------------------------------------------------------

bool Updater::canSelfUpdate() const {
  // This override is looked at first and skips the checks below; only the exact value "1" counts.
  if (const char* allow = std::getenv("MATHLOOM_ALLOW_SELF_UPDATE"); allow && std::string_view(allow) == "1")
    return true;
  if (platform::isPackagedInstall()) return false;
  const auto executable = platform::executablePath();
  const auto installDir = platform::perUserInstallDir();
  if (!executable || !installDir) return false;
  std::error_code ec1, ec2;
  // Canonical paths resolve symbolic links, so an install folder reached through a link still
  // compares equal. A path that cannot be resolved counts as not supported.
  const auto running = std::filesystem::canonical(executable->parent_path(), ec1);
  const auto expected = std::filesystem::canonical(*installDir, ec2);
  if (ec1 || ec2 || running != expected) return false;
  return platform::folderWritable(running);
}

json Updater::downloadUpdate() {
  std::lock_guard lock(downloadMu_);
  if (downloading_) return errorResult("download already in progress");
  // Not forced, so the download uses the state already shown, and a check runs only when none is
  // cached. This takes the state lock inside the download lock, the order the other code must
  // keep.
  const UpdateState state = refreshUpdateState(false);
  if (!state.hasUpdate || !state.verified || state.installerUrl.empty() || state.sha256.empty())
    return errorResult("no verified update available");
  if (!canSelfUpdate()) return errorResult("self-update not supported on this installation");

  // Copies of a stop source share one stop state, so the copy in the task and the one kept in
  // cancelDownload_ control the same download.
  std::stop_source cancel;
  const auto started = services_.tasks.run([this, state, cancel](std::stop_token runnerStop) {
    // Closing the application ends the download as a cancel would.
    std::stop_callback onClose(runnerStop, [cancel]() mutable { cancel.request_stop(); });
    runDownload(state, cancel.get_token());
  });
  if (!started) return errorResult(started.error());
  // Marked only once the task was accepted; a refused start leaves the way open for another try.
  downloading_ = true;
  cancelDownload_ = cancel;
  return okResult({{"version", state.latest}, {"size", state.size}});
}

// The state is passed by value, so a check that replaces the cache meanwhile cannot change the
// version or digest being downloaded.
void Updater::runDownload(UpdateState state, std::stop_token cancel) {
  // The task may start before downloadUpdate has marked the download; the
  // lock is still held there until it has.
  { std::lock_guard wait(downloadMu_); }
  InstallerFetch fetch{.url = state.installerUrl,
                       .sha256 = state.sha256,
                       .version = trimVersion(state.latest),
                       .size = state.size,
                       .runningVersion = appVersion(),
                       .folder = updateDownloadDir(),
                       .progressInterval = timings_.progressInterval};
  fetch.onProgress = [this](const DownloadProgress& p) {
    services_.events.emit("update:progress", {{"received", p.received}, {"total", p.total}, {"percent", p.percent}});
  };
  const auto installer = fetchInstaller(fetch, cancel);
  if (!installer) {
    fileLogger().Info("update download failed: " + installer.error());
    services_.events.emit("update:error", {{"error", installer.error()}});
  } else {
    {
      // Path, version and digest change together, and before "update:ready" goes out, so a restart
      // requested in answer to that event finds all three.
      std::lock_guard lock(downloadMu_);
      downloadedInstaller_ = *installer;
      downloadedVersion_ = state.latest;
      downloadedSha256_ = state.sha256;
    }
    services_.events.emit("update:ready", {{"version", state.latest}, {"path", installer->string()}, {"size", state.size}});
  }
  std::lock_guard lock(downloadMu_);
  downloading_ = false;
  cancelDownload_.reset();
}

json Updater::cancelUpdateDownload() {
  std::optional<std::stop_source> cancel;
  {
    std::lock_guard lock(downloadMu_);
    // Only copied under the lock: request_stop runs registered callbacks on this thread, and they
    // should not run with downloadMu_ held. With no download running the answer is still ok.
    cancel = cancelDownload_;
  }
  if (cancel) cancel->request_stop();
  return okResult();
}

// ---- Restart -------------------------------------------------------------

json Updater::setUpdateGuard(bool enabled) {
  guard_.set(enabled);
  return okResult();
}

// Supplies the answer that applyUpdateAndRestart may be waiting for on the gate.
json Updater::confirmUpdateReady(bool saved) { return okResult({{"accepted", gate_.resolve(saved)}}); }

json Updater::launchFailure(const std::string& message) {
  json failure = {{"success", false},
                  {"error", "failed to launch the installer: " + message},
                  {"manualReinstall", true},
                  {"downloadUrl", defaultDownloadPage()}};
  fileLogger().Error(failure["error"].get<std::string>());
  services_.events.emit("update:error", failure);
  return failure;
}

json Updater::applyUpdateAndRestart() {
  std::filesystem::path installer;
  std::string version, sha256;
  {
    // Copied out so that the wait for the editor does not block the download operations.
    std::lock_guard lock(downloadMu_);
    installer = downloadedInstaller_;
    version = downloadedVersion_;
    sha256 = downloadedSha256_;
  }
  if (installer.empty()) return errorResult("no verified download");
  if (!canSelfUpdate()) return errorResult("self-update not supported on this installation");

  // Open before the event goes out, so that no answer can come too early.
  const auto channel = gate_.begin();
  services_.events.emit("update:before-restart", {{"version", version}});
  if (guard_.active()) {
    // No value means the time ran out, false that saving failed. The gate is cleared before either
    // return, so the next attempt starts afresh.
    const auto saved = channel->waitFor(timings_.confirmWait);
    gate_.clear(channel);
    if (!saved) return errorResult("timed out waiting for the editor to save");
    if (!*saved) return errorResult("postponed: your changes could not be saved");
  } else {
    gate_.clear(channel);
  }

  // The file is checked again right before it runs: only what matched the
  // signed digest may start, even if something replaced it since.
  const auto digest = fileSha256(installer);
  if (!digest) return launchFailure(digest.error());
  if (!sameDigest(*digest, sha256)) return launchFailure(installer.string() + ": changed since it was verified");

  (void)writePendingUpdate(appVersion(), version, formatLocalRfc3339(services_.clock.now()));
  if (auto started = platform::startDetached(installer, {"/S"}, installer.parent_path()); !started) {
    // The marker is written before the start, since this process quits right after it; if the
    // start fails it must go, or the next launch would find an update that did not run.
    removePendingUpdate();
    return launchFailure(started.error());
  }
  fileLogger().Info("installer started for " + version + "; quitting");
  // Without a shell nothing is asked to quit, yet the answer is still ok.
  if (ShellContext* shell = services_.shell.get()) shell->quit();
  return okResult();
}

// ---- Start-up ------------------------------------------------------------

void Updater::deliverOutcome(UpdateOutcome outcome) {
  {
    std::lock_guard lock(outcomeMu_);
    if (!interfaceListening_) {
      heldOutcome_ = std::move(outcome);
      return;
    }
  }
  services_.events.emit(outcome.event, outcome.payload);
}

void Updater::finishPendingUpdate() {
  cleanupStaleFiles();
  if (auto outcome = takePendingUpdate(appVersion(), defaultDownloadPage())) deliverOutcome(std::move(*outcome));
}

void Updater::startChecker(bool justUpdated) {
  if (!updateChecksEnabled(justUpdated, appVersion())) return;
  const auto started = services_.tasks.run([this](std::stop_token stop) { runAutomaticCheck(stop); });
  if (!started) fileLogger().Info("automatic update check not started: " + started.error());
}

void Updater::runAutomaticCheck(std::stop_token stop) {
  std::mutex mu;
  std::condition_variable_any wake;
  std::unique_lock lock(mu);
  // Nothing notifies this condition and the predicate stays false, so only the delay or a stop
  // request ends the wait; closing the application need not sit out the delay.
  wake.wait_for(lock, stop, timings_.checkDelay, [] { return false; });
  if (stop.stop_requested()) return;
  // Read after the delay, so a check made in the meantime counts.
  if (!automaticCheckDue(loadPreferences().lastUpdateCheckAt, services_.clock.now())) return;
  offerIfWanted(refreshUpdateState(true, true));
}

}  // namespace mathloom
