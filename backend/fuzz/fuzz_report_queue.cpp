// The report queue file ("pending-reports.json"): read, write, read, write
// must give the same text, and the queue must survive what the app does with
// it after reading (a report merged in, a flush's delivered entries removed,
// each entry's request body built).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "report/report_body.h"
#include "report/report_entry.h"

using namespace mathloom;

namespace {

constexpr std::size_t kSentPerFlush = 5;

void requireSendable(const std::vector<ReportEntry>& queue) {
  const ReportOrigin origin{"1.0.2", "amd64", "stable", "", "linux", "linux"};
  for (const auto& entry : queue) {
    fuzz::require(entry.count >= 1, "a queued entry counts fewer than one report");
    fuzz::require(parseJson(buildReportBody(entry, origin, "request-id")).has_value(),
                  "a report body does not read back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::requireReadersAgree(text);
  const auto queue = decodeReportQueue(text);
  const std::string once = encodeReportQueue(queue);
  fuzz::require(encodeReportQueue(decodeReportQueue(once)) == once, "writing the queue twice differs");
  requireSendable(queue);

  // A flush sends the first entries while the same failure is reported again.
  const std::vector<ReportEntry> delivered(queue.begin(), queue.begin() + std::min(queue.size(), kSentPerFlush));
  auto changed = queue;
  if (!changed.empty()) {
    ReportEntry again = changed.front();
    again.count = 1;
    mergeIntoQueue(changed, std::move(again));
  }
  removeDeliveredFromQueue(changed, delivered);
  requireSendable(changed);
  return 0;
}
