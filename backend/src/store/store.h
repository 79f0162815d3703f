#pragma once
// The store module: notes (".mathloom" documents), the library index and the
// preferences. The root builds one Store from its services, registers its
// operations and calls startStore during start-up.

#include <mutex>
#include <string>

#include "kernel/services.h"
#include "store/preferences.h"
#include "store/save_memo.h"

namespace mathloom {

class OperationTable;

class Store {
 public:
  explicit Store(const Services& services) : services(services) {}
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const Services& services;
  // Guards every read-modify-write of the library index. Never held with prefMu.
  std::mutex libMu;
  // The preferences and their lock prefMu; other modules read settings through it.
  PreferenceStore preferences;
  // What recent saves learnt about their documents and the index.
  SaveMemo saveMemo;

  // The current time in the forms documents and index entries carry.
  std::string nowLocal() const { return formatLocalRfc3339(services.clock.now()); }
  std::string nowUtc() const { return formatUtcRfc3339(services.clock.now()); }
};

// Every operation of the store: documents, library, cloud restore, preferences.
void registerStoreOperations(OperationTable& table, Store& store);

// Start-up work: an installation id exists in the preferences, and what
// interrupted writes left behind is cleared up (store/leftovers.h).
void startStore(Store& store);

}  // namespace mathloom
