/*
 * Takes in reports, answers the bound operations and delivers the queue. Reports pass through
 * queueReport, which stamps them with the time and merges them into the file-backed queue. A flush
 * sends from a snapshot and afterwards removes what went through, so reports can be added
 * meanwhile. flushMu_ keeps flushes apart, switchMu_ orders page reports against the switch, and
 * stop_ cancels the sends of flushes and diagnostics alike.
 */
#include "report/reporter.h"

#include <condition_variable>

#include "core/clock.h"
#include "core/uuid.h"
#include "platform/files.h"
#include "report/diagnostics.h"
#include "report/fingerprint.h"

namespace mathloom {

// queue_ reads the path from options_, not from the moved-from parameter; this relies on options_
// being declared before queue_.
Reporter::Reporter(ReporterOptions options) : options_(std::move(options)), queue_(options_.queueFile) {}

std::string Reporter::now() const { return options_.now ? options_.now() : nowLocalRfc3339(); }

ReportOrigin Reporter::originNow() const {
  ReportOrigin origin = options_.origin;
  origin.installId = options_.preferences.installId();
  return origin;
}

void Reporter::queueReport(std::string_view kind, std::string_view feature, std::string_view message,
                           std::string_view stack, std::string_view ctx, std::string token) {
  if (trimSpace(message).empty()) return;
  ReportEntry entry = makeReportEntry(kind, feature, message, stack, ctx, now());
  entry.token = std::move(token);
  queue_.add(std::move(entry));
}

nlohmann::json Reporter::reportError(const nlohmann::json& report) {
  std::unique_lock switching(switchMu_);
  if (!options_.preferences.reportingEnabled()) return {{"success", true}, {"skipped", true}};
  const auto text = [&](const char* key) {
    if (!report.is_object()) return std::string();
    const auto it = report.find(key);
    return it != report.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  std::string kind = text("kind");
  std::string feature = text("feature");
  std::string message = text("message");
  if (kind.empty()) kind = "manual";
  if (feature.empty()) feature = "app";
  // queueReport would drop a blank message while the caller is still told of success, so it gets a
  // fixed text here.
  if (trimSpace(message).empty()) message = "Unknown error";
  queueReport(kind, feature, message, text("stack"), text("ctx"), text("token"));
  // Released before the flush: without runInBackground the sends happen on this thread, and
  // setErrorReporting would wait for them.
  switching.unlock();
  flushInBackground();
  return {{"success", true}};
}

nlohmann::json Reporter::setErrorReporting(bool enabled) {
  std::lock_guard switching(switchMu_);
  options_.preferences.storeReportingEnabled(enabled);
  if (!enabled) queue_.clear();
  return {{"success", true}, {"errorReportingEnabled", enabled}};
}

nlohmann::json Reporter::sendDiagnostics() {
  const bool enabled = options_.preferences.reportingEnabled();
  const ReportOrigin origin = originNow();
  const auto queued = queue_.snapshot();
  const std::string id = newUUID();
  const std::string at = now();
  const std::string reference = id.substr(0, 8);
  const std::string record = buildDiagnosticsRecord(origin, at, id, queued, diagnosticsLogTail(options_.logPath));

  // The local copy is kept whatever happens next; failing to write it is ignored.
  const auto copy = options_.logsDir / ("diagnostics-" + reference + ".json");
  if (platform::makeDirs(options_.logsDir)) (void)platform::writeFilePlain(copy, record, 0644);

  nlohmann::json answer{{"success", true}, {"reportId", reference}, {"path", copy.string()}};
  if (!enabled) {
    answer["uploaded"] = false;
    answer["reason"] = "reporting disabled";
    return answer;
  }
  ReportEntry entry = diagnosticsEntry(id, record, at);
  // This send does not take flushMu_, so it need not wait for a running flush, and only stop_ can
  // cancel it.
  if (sendReportEntry(entry, origin, options_.endpoint, stop_.get_token())) {
    answer["uploaded"] = true;
    return answer;
  }
  queue_.add(std::move(entry));
  answer["uploaded"] = false;
  answer["reason"] = "queued (offline)";
  return answer;
}

Reporter::FlushOutcome Reporter::flush(std::stop_token stop) {
  std::lock_guard serial(flushMu_);
  return flushSerialized(std::move(stop));
}

void Reporter::flushInBackground() {
  // exchange sets the flag and reads its old value in one step, so of two simultaneous callers
  // just one goes on.
  if (flushWaiting_.exchange(true)) return;  // one already waits; it will see this report
  auto task = [this](std::stop_token stop) {
    std::lock_guard serial(flushMu_);
    // Cleared once the lock is held but before the snapshot. Cleared after the sends, it would
    // turn away the flush for a report queued since the snapshot.
    flushWaiting_ = false;
    flushSerialized(std::move(stop));
  };
  if (options_.runInBackground) options_.runInBackground(std::move(task));
  else task({});
}

Reporter::FlushOutcome Reporter::flushSerialized(std::stop_token stop) {
  FlushOutcome outcome;
  if (!options_.preferences.reportingEnabled()) return outcome;
  // Either the caller's stop or stopSending() ends the sends.
  std::stop_source cancel;
  // A callback runs at once if its stop was already requested, so a flush begun after
  // stopSending() breaks off before its first send. cancel is declared first because both
  // callbacks refer to it until they are destroyed.
  std::stop_callback byCaller(stop, [&] { cancel.request_stop(); });
  std::stop_callback byOwner(stop_.get_token(), [&] { cancel.request_stop(); });
  const ReportOrigin origin = originNow();
  std::vector<ReportEntry> delivered;
  for (const auto& entry : queue_.snapshot()) {
    // Failures do not use up the limit: with seven entries of which only the second fails, the
    // sixth is the fifth success and the seventh is not tried.
    if (outcome.sent == kMaxSentPerFlush || cancel.stop_requested()) break;
    if (sendReportEntry(entry, origin, options_.endpoint, cancel.get_token())) {
      // The copy keeps the count as sent, which removeDelivered compares with the count queued by
      // then.
      delivered.push_back(entry);
      ++outcome.sent;
    } else {
      ++outcome.failed;
    }
  }
  // Reached after a cancelled loop too, so entries sent before the stop are not sent again.
  queue_.removeDelivered(delivered);
  return outcome;
}

void runFlushSchedule(Reporter& reporter, std::stop_token stop, FlushSchedule schedule) {
  std::mutex mu;
  std::condition_variable_any wake;
  std::unique_lock lock(mu);
  auto wait = schedule.first;
  // Nothing notifies `wake`: it sleeps until the time is up or a stop comes.
  while (!stop.stop_requested()) {
    // The constant false predicate sends a spurious wake-up back to sleep for the time that
    // remains.
    wake.wait_for(lock, stop, wait, [] { return false; });
    if (stop.stop_requested()) break;
    lock.unlock();
    reporter.flush(stop);
    lock.lock();
    // The wait counts from the end of a flush: if one takes 20 s, the next starts 10 min 20 s
    // after it began.
    wait = schedule.every;
  }
}

}  // namespace mathloom
