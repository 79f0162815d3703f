#pragma once
// The per-user preferences file "preferences.json" in the data folder.

#include <expected>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mathloom {

struct Preferences {
  std::vector<std::string> colorHistory;  // newest first, at most 5, no two equal
  std::string defaultSkin = "formal";
  std::string defaultFont = "serif";
  std::string installId;                       // written only when not empty
  std::optional<bool> errorReportingEnabled;   // absent counts as true
  std::string skipVersion;                     // written only when not empty
  std::string lastUpdateCheckAt;               // written only when not empty

  bool reportingEnabled() const { return errorReportingEnabled.value_or(true); }
  bool operator==(const Preferences&) const = default;
};

inline constexpr std::size_t kColorHistoryLimit = 5;

// The preferences file's owner: every read-modify-write happens under prefMu.
class PreferenceStore {
 public:
  std::mutex prefMu;
};

// data folder / preferences.json
std::filesystem::path preferencesPath();

// The colour first, then the older entries not equal to it, at most kColorHistoryLimit.
std::vector<std::string> withColorFirst(const std::vector<std::string>& history, const std::string& color);

// The exact file text: two-space indentation, record key order, no final line feed.
std::string encodePreferences(const Preferences& prefs);
// Decodes over the defaults: members of the wrong type keep their defaults,
// text that is not JSON leaves every default.
Preferences decodePreferences(std::string_view text);

// For readers: the stored preferences, or the defaults when the file is
// missing, damaged or unreadable. Never fails.
Preferences loadPreferences();

// For a load-change-save cycle: fails when the file exists but cannot be
// read, so that the cycle never replaces it with defaults.
std::expected<Preferences, std::string> loadPreferencesForChange();

// Creates the data folder and replaces the file atomically.
std::expected<void, std::string> savePreferences(const Preferences& prefs);

// Runs `change` on the stored preferences under store.prefMu and saves the
// result. When the file exists but cannot be read, nothing is saved and the
// change is applied to the defaults only to answer the caller. Save failures
// are ignored (logged), as every caller answers success regardless.
template <class Change>
Preferences changePreferences(PreferenceStore& store, Change change);

}  // namespace mathloom

#include "store/preferences_change.inl"
