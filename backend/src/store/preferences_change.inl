#pragma once
#include <mutex>

#include "app/app.h"
#include "log/file_logger.h"

namespace mathloom {

template <class Change>
Preferences changePreferences(App& app, Change change) {
  std::lock_guard lock(app.prefMu);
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
