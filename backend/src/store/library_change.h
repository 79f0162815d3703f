#pragma once
// One load-change-save cycle of the library index under Store::libMu.

#include <mutex>
#include <nlohmann/json.hpp>

#include "kernel/result.h"
#include "platform/file_lock.h"
#include "store/library.h"
#include "store/store.h"

namespace mathloom {

// `change` edits the loaded index and answers the operation's result. A
// failure answer leaves the index as it was; a success is saved, and a save
// that fails is answered instead, the old index staying whole. An index that
// could not be read is never replaced: the change is refused.
template <class Change>
nlohmann::json changeLibraryLocked(Change&& change) {
  auto library = loadLibraryForChange();
  if (!library) return errorResult(library.error());
  nlohmann::json answer = change(*library);
  if (!answer.value("success", false)) return answer;
  if (auto saved = saveLibrary(*library); !saved) return errorResult(saved.error());
  return answer;
}

template <class Change>
nlohmann::json changeLibrary(Store& store, Change&& change) {
  platform::SharedFileLock lock(store.libMu, libraryIndexPath());
  return changeLibraryLocked(std::forward<Change>(change));
}

}  // namespace mathloom
