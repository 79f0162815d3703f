#include "store/store.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "kernel/file_logger.h"
#include "store/cloud_restore_operations.h"
#include "store/document_operations.h"
#include "store/leftovers.h"
#include "store/library_operations.h"
#include "store/preference_operations.h"

namespace mathloom {

void registerStoreOperations(OperationTable& table, Store& store) {
  registerPreferenceOperations(table, store.preferences);
  registerDocumentOperations(table, store);
  registerLibraryOperations(table, store);
  registerCloudRestoreOperations(table, store);
}

namespace {

// Long after the first screen: with a large library the clean-up reads the
// whole index and lists every document, which during start-up would take
// the processor from the window being drawn, and nothing waits for it.
constexpr auto kCleanUpDelay = std::chrono::seconds(10);

}  // namespace

void startStore(Store& store) {
  ensureInstallId(store.preferences);
  const auto started = store.services.tasks.run([&store](std::stop_token stop) {
    std::mutex mu;
    std::condition_variable_any wake;
    std::unique_lock lock(mu);
    wake.wait_for(lock, stop, kCleanUpDelay, [] { return false; });
    if (stop.stop_requested()) return;
    // A minute's grace: another process on the same data folder (a second
    // window's hand-off, a `call` command) may be writing right now.
    cleanUpAfterKilledWrites(store.services.clock.now() - std::chrono::minutes(1));
  });
  if (!started) fileLogger().Info("clean-up after interrupted writes not started: " + started.error());
}

}  // namespace mathloom
