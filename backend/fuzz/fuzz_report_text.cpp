// Texts that leave the machine in error reports: what the page passes to
// ReportError (the input split at NUL bytes into kind, feature, message,
// stack, ctx) and the end of the log in a diagnostics upload (the whole
// input), scrubbed and cut.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "report/diagnostics.h"
#include "report/report_body.h"
#include "report/report_entry.h"

using namespace mathloom;

namespace {

bool isValidUtf8(std::string_view text) { return toValidUtf8(text) == text; }

// At most `limit` bytes, plus the three of the ellipsis when cut.
void requireCut(const std::string& text, std::size_t limit, bool validInput) {
  fuzz::require(text.size() <= limit + 3, "a reported text is longer than its limit");
  fuzz::require(!validInput || isValidUtf8(text), "cutting a text broke a character");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::array<std::string_view, 5> parts{};
  for (auto& part : parts) {
    const auto nul = rest.find('\0');
    part = rest.substr(0, nul);
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  }
  const auto [kind, feature, message, stack, ctx] = parts;
  const bool valid = isValidUtf8(std::string_view(reinterpret_cast<const char*>(data), size));

  const ReportEntry entry = makeReportEntry(kind, feature, message, stack, ctx, "2026-01-01T00:00:00+00:00");
  requireCut(entry.kind, kKindLimit, valid);
  requireCut(entry.feature, kKindLimit, valid);
  requireCut(entry.message, kMessageLimit, valid);
  requireCut(entry.stack, kStackLimit, valid);
  requireCut(entry.ctx, kStackLimit, valid);
  const ReportOrigin origin{"1.0.2", "amd64", "stable", "", "linux", "linux"};
  fuzz::require(parseJson(buildReportBody(entry, origin, "request-id")).has_value(), "a report body does not read back");

  // The whole input as the end of the log in a diagnostics upload.
  requireCut(scrubLogTail(std::string_view(reinterpret_cast<const char*>(data), size)), kLogTailBytes, valid);
  return 0;
}
