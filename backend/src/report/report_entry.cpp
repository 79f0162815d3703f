/*
 * Builds queue entries, merges and removes them by fingerprint, and turns the queue into JSON text
 * and back. The queue functions work on a vector the caller owns and take no lock, so the caller
 * must serialize access to a shared queue. Merging and delivery meet in the count: a merge adds to
 * it, and a removal subtracts what was sent.
 */
#include "report/report_entry.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/json_reader.h"
#include "core/json_writer.h"
#include "report/byte_cut.h"
#include "report/fingerprint.h"
#include "report/scrub.h"

namespace mathloom {

namespace {

constexpr long long kMaxCount = std::numeric_limits<long long>::max();

}  // namespace

ReportEntry makeReportEntry(std::string_view kind, std::string_view feature, std::string_view message,
                            std::string_view stack, std::string_view ctx, std::string at) {
  ReportEntry entry;
  entry.fingerprint = reportFingerprint(kind, feature, message);
  entry.kind = cutAtCharBoundary(kind, kKindLimit);
  entry.feature = cutAtCharBoundary(feature, kKindLimit);
  // Scrubbing comes before the cut, since a cut could split a piece of text that scrubbing has to
  // see whole.
  entry.message = cutAtCharBoundary(scrubReportText(message), kMessageLimit);
  entry.stack = cutAtCharBoundary(scrubReportText(stack), kStackLimit);
  entry.ctx = cutAtCharBoundary(scrubReportText(ctx), kStackLimit);
  entry.at = std::move(at);
  return entry;
}

void mergeIntoQueue(std::vector<ReportEntry>& queue, ReportEntry entry) {
  const auto same = std::ranges::find(queue, entry.fingerprint, &ReportEntry::fingerprint);
  // The test subtracts because adding first could overflow a signed number: with same->count at
  // kMaxCount - 2 and entry.count at 5, 5 > 2 picks kMaxCount.
  if (same != queue.end()) {
    // A count read from a file may already stand at the largest value.
    same->count = entry.count > kMaxCount - same->count ? kMaxCount : same->count + entry.count;
    // Message, stack and ctx stay those of the entry already queued, which also keeps its place.
    same->at = std::move(entry.at);
    if (!entry.token.empty()) same->token = std::move(entry.token);
    return;
  }
  queue.push_back(std::move(entry));
  // The front goes first: with 51 entries, end() - 50 is begin() + 1, so one is dropped.
  if (queue.size() > kQueueLimit) queue.erase(queue.begin(), queue.end() - kQueueLimit);
}

void removeDeliveredFromQueue(std::vector<ReportEntry>& queue, const std::vector<ReportEntry>& delivered) {
  std::erase_if(queue, [&](ReportEntry& entry) {
    const auto sent = std::ranges::find(delivered, entry.fingerprint, &ReportEntry::fingerprint);
    if (sent == delivered.end()) return false;
    // Queued 3 and sent 3 removes the entry; queued 5 and sent 3 leaves 2 for a later flush.
    if (entry.count <= sent->count) return true;
    entry.count -= sent->count;  // merged while the flush was sending
    return false;
  });
}

std::string encodeReportQueue(const std::vector<ReportEntry>& queue) {
  // ordered_json keeps the order of insertion, where the plain json type would sort the keys.
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto& e : queue) {
    nlohmann::ordered_json item = nlohmann::ordered_json::object();
    item["fingerprint"] = e.fingerprint;
    item["kind"] = e.kind;
    item["feature"] = e.feature;
    item["message"] = e.message;
    item["stack"] = e.stack;
    item["ctx"] = e.ctx;
    item["count"] = e.count;
    item["at"] = e.at;
    out.push_back(std::move(item));
  }
  return writeJson(out);
}

std::vector<ReportEntry> decodeReportQueue(std::string_view text) {
  std::vector<ReportEntry> queue;
  auto parsed = parseJson(text);
  if (!parsed || !parsed->is_array()) return queue;
  for (const auto& item : *parsed) {
    if (!item.is_object()) continue;
    const auto text = [&](const char* key) {
      const auto it = item.find(key);
      return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    ReportEntry e;
    e.fingerprint = text("fingerprint");
    e.kind = text("kind");
    e.feature = text("feature");
    e.message = text("message");
    e.stack = text("stack");
    e.ctx = text("ctx");
    e.token = text("token");
    e.at = text("at");
    // A count is a whole number from 1 up (the JSON reader holds those as
    // unsigned); anything else stands for the one report an entry is at least.
    if (const auto it = item.find("count"); it != item.end() && it->is_number_unsigned()) {
      const std::uint64_t n = it->get<std::uint64_t>();
      // Compared while still unsigned: a number above kMaxCount would turn negative in the cast.
      // Such a number, or 0, leaves the default of 1.
      if (n >= 1 && n <= static_cast<std::uint64_t>(kMaxCount)) e.count = static_cast<long long>(n);
    }
    queue.push_back(std::move(e));
  }
  return queue;
}

}  // namespace mathloom
