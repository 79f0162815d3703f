#pragma once
#include <mutex>

#include "kernel/file_logger.h"
#include "platform/file_lock.h"

namespace mathloom {

template <class Change>
Preferences changePreferences(PreferenceStore& store, Change change) {
  platform::SharedFileLock lock(store.prefMu, preferencesPath());
  auto loaded = loadPreferencesForChange();
  if (!loaded) {
    // Preference failures are silent to the user; the log keeps them below
    // warning level so they never become error reports.
    fileLogger().Info("preferences left unchanged: " + loaded.error());
    Preferences answer;
    change(answer);
    return answer;
  }
  change(*loaded);
  if (auto saved = savePreferences(*loaded); !saved) fileLogger().Info("saving preferences failed: " + saved.error());
  return *loaded;
}

}  // namespace mathloom
