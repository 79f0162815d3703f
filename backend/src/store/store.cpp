#include "store/store.h"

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

void startStore(Store& store) {
  ensureInstallId(store.preferences);
  // A minute's grace: another process on the same data folder (a second
  // window's hand-off, a `call` command) may be writing right now.
  cleanUpAfterKilledWrites(store.services.clock.now() - std::chrono::minutes(1));
}

}  // namespace mathloom
