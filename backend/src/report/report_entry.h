#pragma once
// One queued error report and the queue file "pending-reports.json" that
// holds them between runs.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mathloom {

struct ReportEntry {
  std::string fingerprint = {};  // 16 hex digits; repeats of one failure share it
  std::string kind = {};
  std::string feature = {};
  std::string message = {};
  std::string stack = {};
  std::string ctx = {};
  std::string token = {};  // sign-in token; kept in memory, never written to the file
  long long count = 1;
  std::string at = {};  // time of the latest merged report, local RFC 3339

  bool operator==(const ReportEntry&) const = default;
};

inline constexpr std::size_t kQueueLimit = 50;
inline constexpr std::size_t kKindLimit = 32;
inline constexpr std::size_t kMessageLimit = 500;
inline constexpr std::size_t kStackLimit = 2000;  // stack and ctx alike

// A new entry with count 1: fingerprinted from the raw texts, then kind and
// feature cut, message, stack and ctx scrubbed and cut.
ReportEntry makeReportEntry(std::string_view kind, std::string_view feature, std::string_view message,
                            std::string_view stack, std::string_view ctx, std::string at);

// Merges `entry` into `queue`: an entry with the same fingerprint adds its
// count (stopping at the largest) and takes its time and (when given) token;
// otherwise it is appended and only the last kQueueLimit entries are kept.
void mergeIntoQueue(std::vector<ReportEntry>& queue, ReportEntry entry);

// Removes the entries a flush delivered (matched by fingerprint). An entry
// that gained reports since the flush's snapshot stays with the count that
// arrived meanwhile.
void removeDeliveredFromQueue(std::vector<ReportEntry>& queue, const std::vector<ReportEntry>& delivered);

// The queue file's text: a JSON array of entries with two-space indentation
// and the keys fingerprint, kind, feature, message, stack, ctx, count, at in
// this order. Tokens are never written.
std::string encodeReportQueue(const std::vector<ReportEntry>& queue);
// Reads the queue file's text; text that is not a JSON array is an empty
// queue, elements that are not objects are skipped, members of the wrong
// type read as empty, and a count that is not a whole number from 1 to the
// largest 64-bit one as 1. A token found in the file is kept.
std::vector<ReportEntry> decodeReportQueue(std::string_view text);

}  // namespace mathloom
