#pragma once
// The file-backed queue of error reports, "pending-reports.json", with the
// sign-in tokens of its entries kept beside it in memory only.
//
// Every change reads the file, changes it and writes it back whole under
// one lock. The lock is never held across network calls: a flush takes a
// snapshot, sends without the lock, and then removes what it sent.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "report/report_entry.h"

namespace mathloom {

// A queue file larger than this is ignored (and replaced by the next change).
inline constexpr std::uint64_t kMaxQueueFileBytes = std::uint64_t{4} << 20;

class ReportQueue {
 public:
  explicit ReportQueue(std::filesystem::path file) : file_(std::move(file)) {}

  // Merges the entry by fingerprint (its token, if any, goes with it).
  void add(ReportEntry entry);
  // The queued entries in order, each with its token.
  std::vector<ReportEntry> snapshot() const;
  // Removes entries a flush has delivered. Reports merged into one of them
  // since its snapshot stay queued with the count that arrived meanwhile.
  void removeDelivered(const std::vector<ReportEntry>& delivered);
  // Empties the queue (reporting was turned off).
  void clear();

  const std::filesystem::path& file() const { return file_; }

 private:
  std::vector<ReportEntry> readLocked() const;
  void writeLocked(const std::vector<ReportEntry>& queue);

  std::filesystem::path file_;
  mutable std::mutex mu_;
  std::unordered_map<std::string, std::string> tokens_;  // fingerprint -> token
};

}  // namespace mathloom
