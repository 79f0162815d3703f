/*
 * Connects the named operations to the preferences file, which is read afresh on each call rather
 * than kept in memory. Changes run as one load-change-save cycle under prefMu, so two concurrent
 * changes cannot overwrite each other's result.
 */
#include "store/preference_operations.h"

#include <algorithm>

#include "core/uuid.h"
#include "kernel/operation_table.h"
#include "kernel/result.h"
#include "store/preferences.h"

namespace mathloom {

// Takes prefMu itself instead of calling changePreferences, so that an existing id costs no write.
// The mutex is not recursive, so the two must not be nested.
void ensureInstallId(PreferenceStore& store) {
  std::lock_guard lock(store.prefMu);
  auto prefs = loadPreferencesForChange();
  // An unreadable file also ends here, so it is not replaced by defaults carrying a fresh id.
  if (!prefs || !prefs->installId.empty()) return;
  prefs->installId = newUUID();
  (void)savePreferences(*prefs);
}

void registerPreferenceOperations(OperationTable& table, PreferenceStore& store) {
  table.add("GetPreferences", [&store](const OperationArgs&) {
    Preferences prefs;
    {
      std::lock_guard lock(store.prefMu);
      prefs = loadPreferences();
    }
    return okResult({{"colorHistory", prefs.colorHistory},
                     {"defaultSkin", prefs.defaultSkin},
                     {"defaultFont", prefs.defaultFont},
                     {"installId", prefs.installId},
                     {"errorReportingEnabled", prefs.reportingEnabled()}});
  });
  table.add("UpdatePreferences", [&store](const OperationArgs& args) {
    const std::string skin = args.shortText(0, kMaxSettingBytes);
    const std::string font = args.shortText(1, kMaxSettingBytes);
    changePreferences(store, [&](Preferences& p) {
      p.defaultSkin = skin;
      p.defaultFont = font;
    });
    return okResult({{"defaultSkin", skin}, {"defaultFont", font}});
  });
  // Reads without prefMu: savePreferences replaces the file atomically, so a reader finds either
  // the old text or the new one.
  table.add("GetColorHistory", [](const OperationArgs&) {
    return okResult({{"colorHistory", loadPreferences().colorHistory}});
  });
  table.add("AddColorToHistory", [&store](const OperationArgs& args) {
    const std::string color = args.shortText(0, kMaxSettingBytes);
    const auto prefs =
        changePreferences(store, [&](Preferences& p) { p.colorHistory = withColorFirst(p.colorHistory, color); });
    return okResult({{"colorHistory", prefs.colorHistory}});
  });
  table.add("ClearColorHistory", [&store](const OperationArgs&) {
    changePreferences(store, [](Preferences& p) { p.colorHistory.clear(); });
    return okResult({{"colorHistory", nlohmann::json::array()}});
  });
}

}  // namespace mathloom
