#pragma once
// RestoreFromCloud (guarded) and ApplyRemoteFolder: cloud copies of notes and
// folder records merged into the library.

namespace mathloom {

class OperationTable;
class Store;

void registerCloudRestoreOperations(OperationTable& table, Store& store);

}  // namespace mathloom
