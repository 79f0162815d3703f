#pragma once
// Delivers one queue entry to the reporting endpoint: POST <base>/report.

#include <chrono>
#include <expected>
#include <stop_token>
#include <string>

#include "report/report_body.h"
#include "report/report_entry.h"

namespace mathloom {

struct ReportEndpoint {
  std::string baseUrl;  // without a trailing "/"
  std::chrono::milliseconds timeout{8000};  // the whole exchange
};

// The configured base address; test builds let MATHLOOM_API_BASE (trimmed,
// trailing "/" removed) replace it.
std::string reportingBaseUrl();
// MATHLOOM_CHANNEL trimmed when set and not blank, else "stable".
std::string releaseChannel();

// Builds the body (refused beyond 8192 bytes: "report body too large (N
// bytes)"), sends it with "Content-Type: application/json" and, when the
// entry has a token, "Authorization: Bearer <token>". 200 and 204 are
// success; another status fails with "report rejected: N"; a network
// failure with its own text.
std::expected<void, std::string> sendReportEntry(const ReportEntry& entry, const ReportOrigin& origin,
                                                 const ReportEndpoint& endpoint, std::stop_token cancel = {});

}  // namespace mathloom
