#pragma once
// The JSON body POSTed to the reporting endpoint for one queue entry.

#include <string>

#include "report/report_entry.h"

namespace mathloom {

// Who sends: the same for every report of this run (the install id may
// appear once the preferences have one).
struct ReportOrigin {
  std::string appVersion;
  std::string arch;       // "amd64", "arm64"
  std::string channel;    // MATHLOOM_CHANNEL trimmed, else "stable"
  std::string installId;  // empty when none
  std::string os;         // "linux"
  std::string osVersion;  // "linux.<kernel release>", or "linux"
};

inline constexpr std::size_t kReportBodyLimit = 8192;

// One compact JSON object, keys in alphabetical order: appVersion, arch, at,
// channel, count, ctx, feature, fingerprint, id, installId, kind, message,
// os, osVersion, stack. "<", ">" and "&" are written as \u003c \u003e \u0026.
// `requestId` is a fresh UUID per request.
std::string buildReportBody(const ReportEntry& entry, const ReportOrigin& origin, const std::string& requestId);

}  // namespace mathloom
