/*
 * Turns preferences into JSON text and back, and keeps them in one file. Decoding starts from the
 * defaults and overwrites only members of the right type. Loading for a change keeps a failed read
 * apart from a missing file, while plain loading answers both with defaults.
 */
#include "store/preferences.h"

#include <cerrno>
#include <nlohmann/json.hpp>

#include "core/json_reader.h"
#include "core/json_writer.h"
#include "kernel/folders.h"
#include "platform/files.h"
#include "platform/regular_files.h"

namespace mathloom {

fs::path preferencesPath() { return dataDir() / "preferences.json"; }

std::vector<std::string> withColorFirst(const std::vector<std::string>& history, const std::string& color) {
  std::vector<std::string> next{color};
  for (const auto& c : history) {
    // With a full history a, b, c, d, e, adding f gives f, a, b, c, d, and adding c gives c, a, b,
    // d, e. The new colour is already in the list, so it counts towards the limit.
    if (next.size() == kColorHistoryLimit) break;
    if (c != color) next.push_back(c);
  }
  return next;
}

std::string encodePreferences(const Preferences& prefs) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["colorHistory"] = prefs.colorHistory;
  out["defaultSkin"] = prefs.defaultSkin;
  out["defaultFont"] = prefs.defaultFont;
  if (!prefs.installId.empty()) out["installId"] = prefs.installId;
  // Written only when set, so that "never chosen" stays distinct from an explicit true after a
  // round trip.
  if (prefs.errorReportingEnabled) out["errorReportingEnabled"] = *prefs.errorReportingEnabled;
  if (!prefs.skipVersion.empty()) out["skipVersion"] = prefs.skipVersion;
  if (!prefs.lastUpdateCheckAt.empty()) out["lastUpdateCheckAt"] = prefs.lastUpdateCheckAt;
  return writeJson(out);
}

Preferences decodePreferences(std::string_view text) {
  Preferences prefs;
  auto parsed = parseJson(text);
  if (!parsed || !parsed->is_object()) return prefs;
  const auto& doc = *parsed;
  const auto takeString = [&](const char* key, std::string& target) {
    const auto it = doc.find(key);
    if (it != doc.end() && it->is_string()) target = it->get<std::string>();
  };
  takeString("defaultSkin", prefs.defaultSkin);
  takeString("defaultFont", prefs.defaultFont);
  takeString("installId", prefs.installId);
  takeString("skipVersion", prefs.skipVersion);
  takeString("lastUpdateCheckAt", prefs.lastUpdateCheckAt);
  if (const auto it = doc.find("errorReportingEnabled"); it != doc.end() && it->is_boolean())
    prefs.errorReportingEnabled = it->get<bool>();
  if (const auto it = doc.find("colorHistory"); it != doc.end() && it->is_array()) {
    // An entry that is not a string becomes an empty one and keeps its position. The length is not
    // limited here; withColorFirst trims it at the next addition.
    for (const auto& entry : *it) prefs.colorHistory.push_back(entry.is_string() ? entry.get<std::string>() : "");
  }
  return prefs;
}

std::expected<Preferences, std::string> loadPreferencesForChange() {
  const auto path = preferencesPath();
  auto text = platform::readRegularFile(path);
  if (!text) {
    // Asked only after the read failed: a missing file is an ordinary first start and gives
    // defaults, but an existing one must yield the error.
    if (!platform::fileExists(path)) return Preferences{};
    return std::unexpected(text.error());
  }
  return decodePreferences(*text);
}

Preferences loadPreferences() { return loadPreferencesForChange().value_or(Preferences{}); }

std::expected<void, std::string> savePreferences(const Preferences& prefs) {
  const auto path = preferencesPath();
  if (auto made = platform::makeDirs(path.parent_path()); !made) return made;
  return platform::writeFileAtomic(path, encodePreferences(prefs));
}

}  // namespace mathloom
