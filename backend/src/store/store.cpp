#include "store/store.h"

#include "store/cloud_restore_operations.h"
#include "store/document_operations.h"
#include "store/library_operations.h"
#include "store/preference_operations.h"

namespace mathloom {

void registerStoreOperations(OperationTable& table, Store& store) {
  registerPreferenceOperations(table, store.preferences);
  registerDocumentOperations(table, store);
  registerLibraryOperations(table, store);
  registerCloudRestoreOperations(table, store);
}

void startStore(Store& store) { ensureInstallId(store.preferences); }

}  // namespace mathloom
