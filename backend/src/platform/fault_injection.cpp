// The test builds' fault plan (see fault_injection.h). One plan for the
// whole process: operations may run on any thread.

#include "platform/fault_injection.h"

#include <atomic>
#include <mutex>

namespace mathloom::platform {
namespace {

std::atomic<bool> planned{false};
std::mutex planMu;
struct Plan {
  FileCall kind = FileCall::Open;
  int nth = 0;
  int error = EIO;
  FileCallCounts seen;
} plan;

}  // namespace

int injectedFailure(FileCall kind) {
  if (!planned.load(std::memory_order_acquire)) return 0;
  std::lock_guard lock(planMu);
  const int count = ++plan.seen.calls[static_cast<int>(kind)];
  if (kind != plan.kind || count != plan.nth) return 0;
  plan.seen.failed = true;
  return plan.error;
}

void planFileFault(FileCall kind, int nth, int error) {
  std::lock_guard lock(planMu);
  plan = Plan{.kind = kind, .nth = nth, .error = error, .seen = {}};
  planned.store(true, std::memory_order_release);
}

FileCallCounts endFileFaultPlan() {
  std::lock_guard lock(planMu);
  planned.store(false, std::memory_order_release);
  return plan.seen;
}

}  // namespace mathloom::platform
