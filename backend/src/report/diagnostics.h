#pragma once
// The diagnostics record a user sends on request, and its upload entry.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "report/report_body.h"
#include "report/report_entry.h"

namespace mathloom {

inline constexpr std::size_t kLogTailBytes = 3000;

// The end of the log: its last 3000 bytes, scrubbed, and cut back to 3000
// bytes (plus "…") when scrubbing made it longer. Empty when unreadable.
std::string diagnosticsLogTail(const std::filesystem::path& logPath);
// The scrubbing and cutting of those bytes.
std::string scrubLogTail(std::string_view tail);

// The record's JSON text with two-space indentation, keys alphabetical:
// appVersion, arch, at, channel, fingerprints ("<kind>:<fingerprint>" per
// queued report), id, installId, logTail, os, osVersion, queuedReports.
std::string buildDiagnosticsRecord(const ReportOrigin& origin, const std::string& at, const std::string& id,
                                   const std::vector<ReportEntry>& queue, const std::string& logTail);

// The queue entry that uploads a record: kind "diagnostics", feature
// "support", the record as its context (cut to 2000 bytes).
ReportEntry diagnosticsEntry(const std::string& id, const std::string& recordText, const std::string& at);

}  // namespace mathloom
