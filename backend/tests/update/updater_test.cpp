/*
 * Drives the updater from check through download to restart, against a local release host and a
 * shell that records events. publish() serves an installer with its signed manifest and points the
 * updater at them through environment variables. Downloads run in the background, so tests wait
 * for "update:ready" or "update:error" and then inspect the events and the files on disk. Restart
 * tests also play the editor's part by answering "update:before-restart". Smaller tests cover the
 * guard, the acknowledgement gate, the pending-update marker, skipped versions and automatic
 * checks.
 */
#include "update/updater.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <set>

#include "kernel/shell_context.h"
#include "platform/run_process.h"
#include "store/preferences.h"
#include "test_support.h"
#include "update/installer_download.h"
#include "update/pending_update.h"
#include "update/update_settings.h"
#include "update/version_rules.h"
#include "kernel/version.h"
#include "update_test_support.h"
#include "wait_until.h"

namespace mathloom {
namespace {

using namespace std::chrono_literals;
using testing::HostedFile;
using testing::ReleaseHost;
using testing::TestSigningKey;
using testing::waitUntil;

// Records events and the quit request; answers "update:before-restart" as told.
class RecordingShell : public ShellContext {
 public:
  std::expected<std::string, std::string> openFileDialog(const FileDialogOptions&) override { return ""; }
  std::expected<std::string, std::string> saveFileDialog(const FileDialogOptions&) override { return ""; }
  void emitEvent(const std::string& name, const nlohmann::json& data) override {
    // The reaction is copied under the lock and started after it is released, since a reaction may
    // emit events or read them and the mutex is not recursive.
    std::function<void()> reaction;
    {
      std::lock_guard lock(mu);
      events.push_back({name, data, std::chrono::steady_clock::now()});
      if (auto it = reactions.find(name); it != reactions.end()) reaction = it->second;
    }
    // A separate thread is needed because the emitter goes on to wait for the answer:
    // applyUpdateAndRestart emits "update:before-restart" and then blocks until confirmUpdateReady
    // is called or the wait ends.
    if (reaction) std::thread(reaction).detach();
  }
  void quit() override { quitRequested = true; }

  struct Event {
    std::string name;
    nlohmann::json data;
    std::chrono::steady_clock::time_point at;
  };
  // Returns copies, so a test can go through the result while background tasks add more events.
  std::vector<Event> named(const std::string& name) {
    std::lock_guard lock(mu);
    std::vector<Event> out;
    for (const auto& e : events)
      if (e.name == name) out.push_back(e);
    return out;
  }
  bool has(const std::string& name) { return !named(name).empty(); }

  std::mutex mu;
  std::vector<Event> events;
  std::map<std::string, std::function<void()>> reactions;
  std::atomic<bool> quitRequested{false};
};

class UpdaterTest : public testing::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // The test binary does not run from the per-user installation folder, so self-update has to be
    // allowed explicitly.
    setenv("MATHLOOM_ALLOW_SELF_UPDATE", "1", 1);
    shellAccess.set(&shell);
  }
  void TearDown() override {
    // Tasks stop first, because a download still running could use the environment and the
    // temporary home removed below.
    tasks.stop();
    unsetenv("MATHLOOM_UPDATE_URL");
    unsetenv("MATHLOOM_UPDATE_PUBLIC_KEY");
    unsetenv("MATHLOOM_ALLOW_SELF_UPDATE");
    TempHomeTest::TearDown();
  }

  // Publishes `installer` as release `version` on the host, signed with the test key.
  void publish(const std::string& version, HostedFile installer, nlohmann::json change = {}) {
    const std::string url = host.url("/MathloomSetup-" + version + ".run");
    // The manifest has to be built before `installer` is moved into the host, as the digest and
    // size come from its body.
    nlohmann::json manifest = testing::signedManifest(key, version, url, installer.body);
    // The default argument is a null value, and merging null would replace the whole manifest with
    // null. The patch comes after signing, so changing a field such as "payload" leaves the
    // signature valid.
    if (!change.is_null()) manifest.merge_patch(change);
    host.serve("/MathloomSetup-" + version + ".run", std::move(installer));
    host.serve("/latest.json", {.body = manifest.dump()});
    setenv("MATHLOOM_UPDATE_URL", host.url("/latest.json").c_str(), 1);
    setenv("MATHLOOM_UPDATE_PUBLIC_KEY", key.publicBase64().c_str(), 1);
  }
  // True on either outcome, so a failed download ends the wait at once instead of running into the
  // time limit.
  bool downloadEnded() { return shell.has("update:ready") || shell.has("update:error"); }
  fs::path downloads() const { return home() / ".cache" / "Mathloom" / "updates"; }
  std::set<std::string> downloadedFiles() const {
    std::set<std::string> names;
    // With an error code, a folder that does not exist yet gives an empty set instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(downloads(), ec)) names.insert(entry.path().filename().string());
    return names;
  }
  // An installer that records its arguments beside itself.
  static std::string recordingInstaller(const fs::path& record) {
    return "#!/bin/sh\necho \"$@\" > '" + record.string() + "'\n";
  }

  // Declaration order matters: later members are built from earlier ones, and destruction runs in
  // reverse, so the updater goes before the services, tasks and shell it works with.
  RecordingShell shell;
  ShellAccess shellAccess;
  EventSink events{shellAccess};
  TaskRunner tasks;
  Clock clock;
  Services services{shellAccess, events, tasks, clock};
  PreferenceStore preferences;
  // Short waits keep the tests quick. The progress test relies on the 120 ms interval, and the
  // restart test sits out the full 300 ms once.
  UpdaterTimings timings{.checkDelay = 10ms, .confirmWait = 300ms, .progressInterval = 120ms};
  Updater updater{services, preferences, timings};
  TestSigningKey key;
  ReleaseHost host;
};

TEST_F(UpdaterTest, DownloadsWithThrottledProgressAndKeepsOnlyTheNewInstaller) {
  const std::string body(600 * 1024, 'i');
  // 600 KiB in 16 KiB chunks makes 38 chunks, and 15 ms after each stretches the download to at
  // least 570 ms. That leaves room for several progress events 120 ms apart, and for the second
  // call below to find the download still running.
  publish("9.0.1", {.body = body, .chunkDelay = 15ms, .chunkSize = 16 * 1024});
  fs::create_directories(downloads());
  for (const char* old : {"MathloomSetup-9.0.0.run", "MathloomSetup-9.0.0.run.part", "notes.txt"})
    testing::writeText(downloads() / old, "old");

  // No check was made beforehand; downloadUpdate has to find the release by itself.
  const auto started = updater.downloadUpdate();
  ASSERT_EQ(started["success"], true) << started.dump();
  EXPECT_EQ(started["version"], "9.0.1");
  EXPECT_EQ(updater.downloadUpdate()["error"], "download already in progress");
  ASSERT_TRUE(waitUntil([&] { return downloadEnded(); }, 30s));

  const auto ready = shell.named("update:ready");
  // The message is evaluated on failure alone, when an error event is expected to exist; on
  // success front() is not reached.
  ASSERT_EQ(ready.size(), 1u) << shell.named("update:error").front().data.dump();
  const fs::path installer = downloads() / "MathloomSetup-9.0.1.run";
  EXPECT_EQ(ready[0].data["path"], installer.string());
  EXPECT_EQ(ready[0].data["size"], body.size());
  EXPECT_EQ(testing::readText(installer), body);
  // The older installer and its part file are gone, while the unrelated notes.txt stays.
  EXPECT_EQ(downloadedFiles(), (std::set<std::string>{"MathloomSetup-9.0.1.run", "notes.txt"}));
  // Mode 0700: the owner must be able to run the installer, and nobody else may read or replace
  // it. The folder gets the same mode.
  EXPECT_EQ(fs::status(installer).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(downloads()).permissions() & fs::perms::all, fs::perms::owner_all);

  const auto progress = shell.named("update:progress");
  ASSERT_GE(progress.size(), 2u);
  for (std::size_t i = 0; i < progress.size(); ++i) {
    EXPECT_EQ(progress[i].data["total"], body.size());
    const std::uint64_t received = progress[i].data["received"];
    // Integer division rounds down: 65536 of 614400 bytes gives 10, not 10.67.
    EXPECT_EQ(progress[i].data["percent"], received * 100 / body.size());
    if (i > 0) {
      // The interval is 120 ms; 5 ms are allowed for the delay between the updater's timing and
      // the moment the shell stamps the event.
      EXPECT_GE(progress[i].at - progress[i - 1].at, 115ms) << "event " << i;
    }
  }
  // The next download may start once this one has ended.
  ASSERT_TRUE(waitUntil([&] { return updater.downloadUpdate()["success"] == true; }));
}

// The manifest still announces a size, yet the total must be -1: progress takes it from the length
// the server declares. With no total, the percentage stays 0.
TEST_F(UpdaterTest, WithoutADeclaredLengthProgressHasNoTotal) {
  publish("9.0.1", {.body = std::string(300 * 1024, 'n'), .declareLength = false, .chunkDelay = 15ms,
                    .chunkSize = 16 * 1024});
  ASSERT_EQ(updater.downloadUpdate()["success"], true);
  ASSERT_TRUE(waitUntil([&] { return downloadEnded(); }, 30s));
  ASSERT_TRUE(shell.has("update:ready"));
  const auto progress = shell.named("update:progress");
  ASSERT_FALSE(progress.empty());
  for (const auto& event : progress) {
    EXPECT_EQ(event.data["total"], -1);
    EXPECT_EQ(event.data["percent"], 0);
  }
}

TEST_F(UpdaterTest, RefusesDamagedOversizedAndCancelledDownloadsLeavingNoPartFile) {
  struct Case {
    const char* name;
    HostedFile served;        // what the host sends
    std::string signedBody;   // what the manifest's digest and size describe
    bool cancel;
    std::string error;
  };
  const std::string good(200 * 1024, 'g');
  // One byte differs and the length is the same, so the size check cannot notice it and the digest
  // has to.
  std::string damaged = good;
  damaged[1000] = 'X';
  const Case cases[] = {
      {"damaged", {.body = damaged}, good, false, "checksum mismatch"},
      {"longer than announced", {.body = good + "tail"}, good, false, "size mismatch"},
      {"server error", {.status = 500, .body = "oops"}, good, false, "installer http 500"},
      {"cancelled", {.body = good, .chunkDelay = 50ms, .chunkSize = 4096}, good, true, "cancelled"},
  };
  for (const auto& c : cases) {
    // An earlier good download of the same version stays until a new one matches.
    fs::create_directories(downloads());
    testing::writeText(downloads() / "MathloomSetup-9.0.1.run", "earlier");
    publish("9.0.1", c.served);
    // Replaces the manifest from publish(), which described the served bytes, with one that
    // describes signedBody.
    nlohmann::json manifest = testing::signedManifest(key, "9.0.1", host.url("/MathloomSetup-9.0.1.run"), c.signedBody);
    host.serve("/latest.json", {.body = manifest.dump()});
    // Verification succeeds in all four cases, since the signature covers the announced digest and
    // not the bytes the host will send. The fault shows up during the download.
    ASSERT_EQ(updater.checkForUpdate()["verified"], true) << c.name;
    {
      // Without clearing, the previous case's "update:error" would satisfy downloadEnded()
      // straight away.
      std::lock_guard lock(shell.mu);
      shell.events.clear();
    }
    // The previous case's task may still be finishing.
    ASSERT_TRUE(waitUntil([&] { return updater.downloadUpdate()["success"] == true; })) << c.name;
    if (c.cancel) {
      // The part file shows that the download has really begun. At 4096 bytes per 50 ms the 200
      // KiB body needs about 2.5 s, which leaves time to cancel.
      ASSERT_TRUE(waitUntil([&] { return fs::exists(downloads() / "MathloomSetup-9.0.1.run.part"); })) << c.name;
      EXPECT_EQ(updater.cancelUpdateDownload()["success"], true);
    }
    ASSERT_TRUE(waitUntil([&] { return downloadEnded(); }, 30s)) << c.name;
    const auto errors = shell.named("update:error");
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_NE(errors[0].data["error"].get<std::string>().find(c.error), std::string::npos)
        << c.name << ": " << errors[0].data.dump();
    EXPECT_FALSE(shell.has("update:ready")) << c.name;
    // There is no wait here, so the part file must already be gone when "update:error" is emitted.
    EXPECT_EQ(downloadedFiles(), std::set<std::string>{"MathloomSetup-9.0.1.run"}) << c.name;
    EXPECT_EQ(testing::readText(downloads() / "MathloomSetup-9.0.1.run"), "earlier") << c.name;
    // The earlier file still lies on disk, but its presence alone does not make it a verified
    // download that may be started.
    EXPECT_EQ(updater.applyUpdateAndRestart()["error"], "no verified download") << c.name;
  }
  EXPECT_EQ(updater.canSelfUpdate(), true);
}

TEST_F(UpdaterTest, OnlyVerifiedSelfUpdatableReleasesDownload) {
  // The signature stays valid with the changed payload, so the release is still offered as an
  // update; the payload kind alone blocks the download.
  publish("9.0.1", {.body = "x"}, {{"payload", "nsis"}});
  EXPECT_EQ(updater.checkForUpdate()["hasUpdate"], true);
  EXPECT_EQ(updater.downloadUpdate()["error"], "no verified update available");

  publish("9.0.2", {.body = "x"});
  updater.checkForUpdate();
  unsetenv("MATHLOOM_ALLOW_SELF_UPDATE");  // the test binary is not in the per-user folder
  EXPECT_FALSE(updater.canSelfUpdate());
  EXPECT_EQ(updater.downloadUpdate()["error"], "self-update not supported on this installation");
}

// A copy in the per-user folder updates itself, unless it runs inside a
// Flatpak or Snap package: their own tooling updates those.
TEST_F(UpdaterTest, PackagedInstallationsNeverUpdateThemselves) {
  unsetenv("MATHLOOM_ALLOW_SELF_UPDATE");
  // The per-user installation folder leads to the folder this test runs from.
  const auto executable = platform::executablePath();
  ASSERT_TRUE(executable);
  fs::create_directories(home() / ".local/share/Mathloom");
  // The link makes the running test binary appear to be installed in the per-user folder, so the
  // first case is allowed without the environment override.
  fs::create_directory_symlink(executable->parent_path(), home() / ".local/share/Mathloom/app");
  const struct {
    const char* variable;
    const char* value;
    bool canSelfUpdate;
  } cases[] = {
      {nullptr, nullptr, true},
      {"FLATPAK_ID", "org.mathloom.Mathloom", false},
      {"SNAP", "/snap/mathloom/42", false},
      {"FLATPAK_ID", "", true},
  };
  // Each variable is removed again after its case, so no case sees the one before. An empty
  // FLATPAK_ID counts as not set.
  for (const auto& c : cases) {
    if (c.variable) setenv(c.variable, c.value, 1);
    EXPECT_EQ(updater.canSelfUpdate(), c.canSelfUpdate) << (c.variable ? c.variable : "none");
    if (c.variable) unsetenv(c.variable);
  }
  publish("9.0.3", {.body = "x"});
  setenv("SNAP", "/snap/mathloom/42", 1);
  // A packaged copy still gets a full answer to the check; the refusal comes from downloadUpdate.
  EXPECT_EQ(updater.checkForUpdate()["canSelfUpdate"], false);
  EXPECT_EQ(updater.downloadUpdate()["error"], "self-update not supported on this installation");
  unsetenv("SNAP");
}

TEST_F(UpdaterTest, GuardCountsOpenEditorsAcrossInterleavedCalls) {
  UpdateGuard guard;
  const struct { bool set; bool activeAfter; } steps[] = {
      {true, true},    // note A opens
      {true, true},    // note B opens before A's page has gone
      {false, true},   // A's page goes: B is still open
      {false, false},  // B's page goes
      {false, false},  // a stray extra lowering never goes below zero
      {true, true},
  };
  // The last step proves the lower limit: had the stray lowering taken the count to -1, raising it
  // would give 0 and the guard would be inactive.
  for (const auto& step : steps) {
    guard.set(step.set);
    EXPECT_EQ(guard.active(), step.activeAfter);
  }
}

TEST_F(UpdaterTest, GateAcceptsOnlyTheFirstAnswerToAWaitingRestart) {
  UpdateAckGate gate;
  EXPECT_FALSE(gate.resolve(true)) << "no restart waiting";
  const auto channel = gate.begin();
  EXPECT_TRUE(gate.resolve(true));
  EXPECT_FALSE(gate.resolve(false));
  // The first answer, true, is kept although false followed. It arrived before anyone waited, so a
  // wait of 0 ms already finds it.
  EXPECT_EQ(channel->waitFor(0ms), true);
  const auto next = gate.begin();
  // Clearing withdraws the channel: later answers are refused, and a wait on it ends with no
  // value.
  gate.clear(next);
  EXPECT_FALSE(gate.resolve(true));
  EXPECT_EQ(next->waitFor(10ms), std::nullopt);
}

class RestartTest : public UpdaterTest {
 protected:
  // Downloads `installer` as release 9.0.1 and answers its path.
  fs::path download(const std::string& installer) {
    publish("9.0.1", {.body = installer});
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns a path.
    EXPECT_EQ(updater.downloadUpdate()["success"], true);
    EXPECT_TRUE(waitUntil([&] { return downloadEnded(); }, 30s));
    EXPECT_TRUE(shell.has("update:ready"));
    return downloads() / "MathloomSetup-9.0.1.run";
  }
  fs::path record() const { return root() / "installer-args.txt"; }
};

TEST_F(RestartTest, WaitsForTheEditorAndStartsTheInstallerOnlyWhenSaved) {
  const fs::path installer = download(recordingInstaller(record()));

  updater.setUpdateGuard(true);
  // No answer: the restart gives up after the wait.
  auto answer = updater.applyUpdateAndRestart();
  EXPECT_EQ(answer["error"], "timed out waiting for the editor to save");
  EXPECT_EQ(shell.named("update:before-restart").back().data["version"], "9.0.1");
  EXPECT_EQ(updater.confirmUpdateReady(true)["accepted"], false) << "the restart no longer waits";

  // The editor could not save.
  shell.reactions["update:before-restart"] = [this] { updater.confirmUpdateReady(false); };
  // A refusal must leave no trace: no marker for the next start, no installer run and no quit
  // request.
  EXPECT_EQ(updater.applyUpdateAndRestart()["error"], "postponed: your changes could not be saved");
  EXPECT_FALSE(fs::exists(pendingUpdatePath()));
  EXPECT_FALSE(fs::exists(record()));
  EXPECT_FALSE(shell.quitRequested);

  // Saved: marker, installer with "/S", quit.
  shell.reactions["update:before-restart"] = [this] { updater.confirmUpdateReady(true); };
  // The same download is used for the third time, so a restart that timed out or was postponed
  // must not discard it.
  answer = updater.applyUpdateAndRestart();
  EXPECT_EQ(answer, nlohmann::json({{"success", true}}));
  // The shell creates the file before echo writes to it, so existence alone could be seen while
  // the file is still empty.
  ASSERT_TRUE(waitUntil([&] { return fs::exists(record()) && !testing::readText(record()).empty(); }));
  EXPECT_EQ(testing::readText(record()), "/S\n");
  EXPECT_TRUE(shell.quitRequested);
  const auto marker = nlohmann::json::parse(testing::readText(pendingUpdatePath()));
  EXPECT_EQ(marker["to"], "9.0.1");
  EXPECT_EQ(marker["from"], trimVersion(appVersion()));
}

TEST_F(RestartTest, AnInstallerThatCannotStartAsksForAManualReinstall) {
  const fs::path installer = download(recordingInstaller(record()));
  // The cases run in order on one downloaded file. Each must end in a launch failure and not "no
  // verified download", so a failed launch also keeps the download for another try.
  const struct { const char* name; std::function<void()> spoil; } cases[] = {
      {"not executable", [&] { fs::permissions(installer, fs::perms::owner_read | fs::perms::owner_write); }},
      {"replaced after the check", [&] { testing::writeText(installer, recordingInstaller(record()) + "# more\n"); }},
      {"missing", [&] { fs::remove(installer); }},
  };
  for (const auto& c : cases) {
    c.spoil();
    const auto answer = updater.applyUpdateAndRestart();
    EXPECT_EQ(answer["success"], false) << c.name;
    EXPECT_TRUE(answer["error"].get<std::string>().starts_with("failed to launch the installer: ")) << answer.dump();
    EXPECT_EQ(answer["manualReinstall"], true) << c.name;
    EXPECT_EQ(answer["downloadUrl"], defaultDownloadPage()) << c.name;
    // The event carries the same object as the return value, so a listener learns about the manual
    // reinstall too.
    EXPECT_EQ(shell.named("update:error").back().data, answer) << c.name;
    // A marker left behind would make the next start report on an update that was never installed.
    EXPECT_FALSE(fs::exists(pendingUpdatePath())) << c.name;
    EXPECT_FALSE(fs::exists(record())) << c.name;
    EXPECT_FALSE(shell.quitRequested) << c.name;
  }
}

TEST_F(UpdaterTest, TheNextStartReportsWhetherTheUpdateTookEffect) {
  // A null event means no outcome is expected. The target is trimmed before comparing, so
  // "v0.1.0-rc1" counts as 0.1.0 and matches the running version.
  const struct { const char* marker; const char* event; nlohmann::json payload; } cases[] = {
      {R"({"from": "0.0.9", "to": "0.1.0", "at": "x"})", "update:completed", {{"version", "0.1.0"}, {"from", "0.0.9"}}},
      {R"({"from": "0.0.9", "to": "v0.1.0-rc1", "at": "x"})", "update:completed", {{"version", "0.1.0"}, {"from", "0.0.9"}}},
      {R"({"from": "0.0.9", "to": "0.2.0", "at": "x"})", "update:failed",
       {{"message", "update did not apply: running 0.1.0 but expected 0.2.0 (the payload contained the wrong version?)"},
        {"current", "0.1.0"}, {"expected", "0.2.0"}, {"downloadUrl", "https://mathloom.example/download.html"}}},
      {"{not json", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    testing::writeText(pendingUpdatePath(), c.marker);
    const auto outcome = takePendingUpdate("0.1.0", "https://mathloom.example/download.html");
    // The marker is removed even when it cannot be parsed; otherwise every later start would meet
    // it again.
    EXPECT_FALSE(fs::exists(pendingUpdatePath())) << c.marker;
    if (!c.event) {
      EXPECT_FALSE(outcome) << c.marker;
      continue;
    }
    ASSERT_TRUE(outcome) << c.marker;
    EXPECT_EQ(outcome->event, c.event);
    EXPECT_EQ(outcome->payload, c.payload);
  }
  EXPECT_FALSE(takePendingUpdate("0.1.0", "x")) << "no marker, no outcome";
}

TEST_F(UpdaterTest, TheStartUpOutcomeWaitsUntilTheInterfaceAsks) {
  setenv("MATHLOOM_UPDATE_URL", host.url("/latest.json").c_str(), 1);
  // The target equals the running version, so the outcome is a completed update.
  testing::writeText(pendingUpdatePath(), R"({"from": "0.0.9", "to": ")" + appVersion() + R"(", "at": "x"})");
  updater.finishPendingUpdate();
  EXPECT_FALSE(shell.has("update:completed"));
  // This first request for the state releases the stored outcome. Emitted earlier, the event could
  // be missed by an interface that is not listening yet.
  const auto placeholder = updater.getUpdateState();
  EXPECT_EQ(placeholder["current"], appVersion());
  EXPECT_EQ(shell.named("update:completed").size(), 1u);
  updater.getUpdateState();
  EXPECT_EQ(shell.named("update:completed").size(), 1u) << "delivered once";
}

TEST_F(UpdaterTest, SkippingMarksTheCachedOfferAndIsStored) {
  publish("9.0.1", {.body = "x"});
  EXPECT_EQ(updater.checkForUpdate()["skipped"], false);
  // The version is trimmed before it is stored: the space, the "v" and "-beta" go, leaving
  // "9.0.1", which matches the offer.
  EXPECT_EQ(updater.skipUpdateVersion(" v9.0.1-beta"), nlohmann::json({{"success", true}, {"skipVersion", "9.0.1"}}));
  // No new check is made in between, so the mark has to reach the offer already held in memory.
  EXPECT_EQ(updater.getUpdateState()["skipped"], true);
  EXPECT_EQ(loadPreferences().skipVersion, "9.0.1");
  EXPECT_FALSE(loadPreferences().lastUpdateCheckAt.empty()) << "the check time is recorded";
  publish("9.0.2", {.body = "x"});
  EXPECT_EQ(updater.checkForUpdate()["skipped"], false) << "a newer release is offered again";
}

TEST_F(UpdaterTest, AutomaticCheckOffersANewReleaseUnlessCheckedRecently) {
  publish("9.0.1", {.body = "x"});
  // The fresh home holds no time of an earlier check, so this one is due.
  updater.runAutomaticCheck({});
  ASSERT_EQ(shell.named("update:available").size(), 1u);
  EXPECT_EQ(shell.named("update:available")[0].data["latest"], "9.0.1");
  // The check just made is recent: the next start's check does nothing.
  updater.runAutomaticCheck({});
  EXPECT_EQ(shell.named("update:available").size(), 1u);
  // One request in total: the second call did not contact the host, and the first fetched the
  // manifest without the installer.
  EXPECT_EQ(host.requestHeads().size(), 1u);
}

TEST_F(UpdaterTest, OfflineAutomaticChecksAreNotWarnings) {
  // Nothing is expected to listen on this loopback port, so the connection fails quickly and no
  // outside network is needed.
  setenv("MATHLOOM_UPDATE_URL", "http://127.0.0.1:9/latest.json", 1);
  updater.runAutomaticCheck({});
  const auto state = updater.getUpdateState();
  EXPECT_EQ(state["success"], false);
  const std::string log = testing::readText(data() / "logs" / "app.log");
  // Being offline is ordinary, so the failure is logged as information with the address that was
  // tried.
  EXPECT_NE(log.find("[INFO] update check failed (http://127.0.0.1:9/latest.json)"), std::string::npos) << log;
  EXPECT_EQ(log.find("[WARNING]"), std::string::npos) << log;
  EXPECT_FALSE(shell.has("update:available"));
}

}  // namespace
}  // namespace mathloom
