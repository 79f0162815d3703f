/*
 * Builds the text of a diagnostics record and wraps it for upload. The log tail is read and
 * scrubbed first, then passed as a string to buildDiagnosticsRecord, whose JSON text in turn goes
 * into diagnosticsEntry. An unreadable log gives an empty tail, so a record can still be built.
 */
#include "report/diagnostics.h"

#include <nlohmann/json.hpp>

#include "core/json_writer.h"
#include "platform/file_tail.h"
#include "report/byte_cut.h"
#include "report/fingerprint.h"
#include "report/scrub.h"

namespace mathloom {

std::string diagnosticsLogTail(const std::filesystem::path& logPath) {
  auto tail = platform::readFileTail(logPath, kLogTailBytes);
  if (!tail) return {};
  return scrubLogTail(*tail);
}

// Scrubbing can lengthen the text, so the cut has to come last.
std::string scrubLogTail(std::string_view tail) { return cutAtCharBoundary(scrubReportText(tail), kLogTailBytes); }

std::string buildDiagnosticsRecord(const ReportOrigin& origin, const std::string& at, const std::string& id,
                                   const std::vector<ReportEntry>& queue, const std::string& logTail) {
  nlohmann::ordered_json fingerprints = nlohmann::ordered_json::array();
  for (const auto& entry : queue) fingerprints.push_back(entry.kind + ":" + entry.fingerprint);
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  // ordered_json keeps insertion order, so the order of these lines is the order of the keys in
  // the output.
  record["appVersion"] = origin.appVersion;
  record["arch"] = origin.arch;
  record["at"] = at;
  record["channel"] = origin.channel;
  record["fingerprints"] = std::move(fingerprints);
  record["id"] = id;
  record["installId"] = origin.installId;
  record["logTail"] = logTail;
  record["os"] = origin.os;
  record["osVersion"] = origin.osVersion;
  record["queuedReports"] = queue.size();
  return writeJson(record);
}

ReportEntry diagnosticsEntry(const std::string& id, const std::string& recordText, const std::string& at) {
  ReportEntry entry;
  // The message is the same for every submission, so the id is what sets the fingerprint's input
  // apart.
  entry.fingerprint = fingerprintOf("diagnostics|" + id);
  entry.kind = "diagnostics";
  entry.feature = "support";
  entry.message = "User submitted diagnostics";
  // A long record is cut in mid-text, so the context need not be complete JSON.
  entry.ctx = cutAtCharBoundary(recordText, kStackLimit);
  entry.at = at;
  return entry;
}

}  // namespace mathloom
