#pragma once
#include <mutex>

#include "kernel/file_logger.h"

namespace mathloom {

template <class Change>
Preferences changePreferences(PreferenceStore& store, Change change) {
  std::lock_guard lock(store.prefMu);
  auto loaded = loadPreferencesForChange();
  if (!loaded) {
    fileLogger().Warning("preferences left unchanged: " + loaded.error());
    Preferences answer;
    change(answer);
    return answer;
  }
  change(*loaded);
  if (auto saved = savePreferences(*loaded); !saved) fileLogger().Warning("saving preferences failed: " + saved.error());
  return *loaded;
}

}  // namespace mathloom
