/*
 * Writes a queue entry, its sender's origin and a request id as one JSON object. Members are
 * appended as they are called, so the chain in buildReportBody alone fixes the key order.
 */
#include "report/report_body.h"

#include "core/json_writer.h"

namespace mathloom {

namespace {

// Appends "key":value with the separator the previous member needs.
class CompactObject {
 public:
  CompactObject& text(std::string_view key, std::string_view value) {
    member(key);
    appendJsonString(out_, value);
    return *this;
  }
  CompactObject& integer(std::string_view key, long long value) {
    member(key);
    out_ += std::to_string(value);
    return *this;
  }
  // Returns a closed copy; out_ itself stays open.
  std::string finish() { return out_ + "}"; }

 private:
  void member(std::string_view key) {
    // Before the first member out_ holds just the opening brace, so a length of 1 means no comma.
    out_ += out_.size() == 1 ? "" : ",";
    appendJsonString(out_, key);
    out_ += ':';
  }
  std::string out_ = "{";
};

}  // namespace

std::string buildReportBody(const ReportEntry& entry, const ReportOrigin& origin, const std::string& requestId) {
  // The temporary lives until the whole expression ends, which keeps the chained references valid
  // through finish().
  return CompactObject()
      .text("appVersion", origin.appVersion)
      .text("arch", origin.arch)
      .text("at", entry.at)
      .text("channel", origin.channel)
      .integer("count", entry.count)
      .text("ctx", entry.ctx)
      .text("feature", entry.feature)
      .text("fingerprint", entry.fingerprint)
      .text("id", requestId)
      .text("installId", origin.installId)
      .text("kind", entry.kind)
      .text("message", entry.message)
      .text("os", origin.os)
      .text("osVersion", origin.osVersion)
      .text("stack", entry.stack)
      .finish();
}

}  // namespace mathloom
