#include "store/preference_operations.h"

#include <algorithm>

#include "app/app.h"
#include "app/result.h"
#include "app/startup_steps.h"
#include "core/uuid.h"
#include "store/preferences.h"

namespace mathloom {

void ensureInstallId(App& app) {
  std::lock_guard lock(app.prefMu);
  auto prefs = loadPreferencesForChange();
  if (!prefs || !prefs->installId.empty()) return;
  prefs->installId = newUUID();
  (void)savePreferences(*prefs);
}

void registerPreferenceOperations(OperationTable& table) {
  table.add("GetPreferences", [](App& app, const OperationArgs&) {
    Preferences prefs;
    {
      std::lock_guard lock(app.prefMu);
      prefs = loadPreferences();
    }
    return okResult({{"colorHistory", prefs.colorHistory},
                     {"defaultSkin", prefs.defaultSkin},
                     {"defaultFont", prefs.defaultFont},
                     {"installId", prefs.installId},
                     {"errorReportingEnabled", prefs.reportingEnabled()}});
  });
  table.add("UpdatePreferences", [](App& app, const OperationArgs& args) {
    const std::string skin = args.text(0);
    const std::string font = args.text(1);
    changePreferences(app, [&](Preferences& p) {
      p.defaultSkin = skin;
      p.defaultFont = font;
    });
    return okResult({{"defaultSkin", skin}, {"defaultFont", font}});
  });
  table.add("GetColorHistory", [](App&, const OperationArgs&) {
    return okResult({{"colorHistory", loadPreferences().colorHistory}});
  });
  table.add("AddColorToHistory", [](App& app, const OperationArgs& args) {
    const std::string color = args.text(0);
    const auto prefs =
        changePreferences(app, [&](Preferences& p) { p.colorHistory = withColorFirst(p.colorHistory, color); });
    return okResult({{"colorHistory", prefs.colorHistory}});
  });
  table.add("ClearColorHistory", [](App& app, const OperationArgs&) {
    changePreferences(app, [](Preferences& p) { p.colorHistory.clear(); });
    return okResult({{"colorHistory", nlohmann::json::array()}});
  });
}

}  // namespace mathloom
