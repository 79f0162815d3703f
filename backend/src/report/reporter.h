#pragma once
// Error reporting and the diagnostics upload: the operations ReportError,
// SetErrorReporting and SendDiagnostics, the queue they share with the
// log's reports and the guard's panic reports, and the flushes that deliver
// the queue to the reporting endpoint.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stop_token>
#include <string>

#include "report/report_body.h"
#include "report/report_queue.h"
#include "report/report_sender.h"

namespace mathloom {

// The feature of the backend's own reports; "backend.panic" is the kind of
// its panic reports. (The interface's render-failure kind is "render".)
inline constexpr std::string_view kBackendFeature = "backend";

// What the reporter needs from the preferences, which it does not own.
struct ReportPreferences {
  std::function<bool()> reportingEnabled;           // absent counts as enabled
  std::function<std::string()> installId;           // "" when none
  std::function<void(bool)> storeReportingEnabled;  // under the preferences' own lock
};

struct ReporterOptions {
  std::filesystem::path queueFile;  // data folder / pending-reports.json
  std::filesystem::path logPath;    // the application log, for the diagnostics tail
  std::filesystem::path logsDir;    // where diagnostics copies go
  ReportOrigin origin;              // installId is read from the preferences per use
  ReportEndpoint endpoint;
  ReportPreferences preferences;
  // Runs a task off the caller's thread (the root's task runner); the
  // task's stop token ends its network calls when the process quits.
  // Without one, tasks run on the caller's thread.
  std::function<void(std::function<void(std::stop_token)>)> runInBackground;
  std::function<std::string()> now;  // local RFC 3339 time; the system clock when empty
};

class Reporter {
 public:
  static constexpr int kMaxSentPerFlush = 5;

  explicit Reporter(ReporterOptions options);

  // Queues a report of any origin; blank messages are ignored. Never waits
  // for a flush's network calls.
  void queueReport(std::string_view kind, std::string_view feature, std::string_view message,
                   std::string_view stack = {}, std::string_view ctx = {}, std::string token = {});

  // The bound operations' answers.
  nlohmann::json reportError(const nlohmann::json& report);
  nlohmann::json setErrorReporting(bool enabled);
  nlohmann::json sendDiagnostics();

  struct FlushOutcome {
    int sent = 0;
    int failed = 0;
  };
  // Sends queued entries in order until 5 went through; failed entries and
  // those after the fifth success stay queued in order. Nothing happens
  // while reporting is disabled. Flushes never overlap: a second caller
  // waits for the first.
  FlushOutcome flush(std::stop_token stop = {});
  // Starts a flush in the background; at most one waits behind a running one.
  void flushInBackground();
  // Ends sends in progress and refuses new ones (the process is quitting).
  void stopSending() { stop_.request_stop(); }

  ReportQueue& queue() { return queue_; }

 private:
  FlushOutcome flushSerialized(std::stop_token stop);
  ReportOrigin originNow() const;
  std::string now() const;

  ReporterOptions options_;
  ReportQueue queue_;
  // Held from a page report's look at the switch until it is queued, and
  // while the switch is turned: a report let in just before the switch went
  // off must not land in the queue after it was emptied.
  std::mutex switchMu_;
  std::mutex flushMu_;
  std::atomic<bool> flushWaiting_{false};
  std::stop_source stop_;
};

// The flusher's timetable: the first flush `first` after start, then one
// every `every`, until `stop` is requested (which also ends a send in progress).
struct FlushSchedule {
  std::chrono::milliseconds first{std::chrono::seconds(30)};
  std::chrono::milliseconds every{std::chrono::minutes(10)};
};
void runFlushSchedule(Reporter& reporter, std::stop_token stop, FlushSchedule schedule = {});

}  // namespace mathloom
