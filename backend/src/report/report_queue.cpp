#include "report/report_queue.h"

#include <unordered_set>

#include "kernel/file_logger.h"
#include "platform/files.h"
#include "platform/regular_files.h"

namespace mathloom {

std::vector<ReportEntry> ReportQueue::readLocked() const {
  // Fifty entries at their longest take a few hundred KB; anything larger,
  // or a FIFO or device put in its place, is not a queue this app wrote.
  auto text = platform::readOwnFile(file_, kMaxQueueFileBytes);
  if (!text) {
    // Below warning: a warning would itself queue a report, under this lock.
    fileLogger().Info("report queue ignored: " + text.error());
    return {};
  }
  if (!*text) return {};
  auto queue = decodeReportQueue(**text);
  for (auto& entry : queue) {
    if (const auto it = tokens_.find(entry.fingerprint); it != tokens_.end()) entry.token = it->second;
  }
  return queue;
}

void ReportQueue::writeLocked(const std::vector<ReportEntry>& queue) {
  // Tokens of entries that left the queue are forgotten; new ones remembered.
  std::unordered_map<std::string, std::string> kept;
  for (const auto& entry : queue) {
    if (!entry.token.empty()) kept[entry.fingerprint] = entry.token;
  }
  tokens_ = std::move(kept);
  // Write failures are ignored: the reports are lost, nothing else is.
  if (platform::makeDirs(file_.parent_path())) (void)platform::writeFileAtomic(file_, encodeReportQueue(queue));
}

void ReportQueue::add(ReportEntry entry) {
  std::lock_guard lock(mu_);
  auto queue = readLocked();
  mergeIntoQueue(queue, std::move(entry));
  writeLocked(queue);
}

std::vector<ReportEntry> ReportQueue::snapshot() const {
  std::lock_guard lock(mu_);
  return readLocked();
}

void ReportQueue::removeDelivered(const std::vector<ReportEntry>& delivered) {
  if (delivered.empty()) return;
  std::lock_guard lock(mu_);
  auto queue = readLocked();
  removeDeliveredFromQueue(queue, delivered);
  writeLocked(queue);
}

void ReportQueue::clear() {
  std::lock_guard lock(mu_);
  writeLocked({});
}

}  // namespace mathloom
