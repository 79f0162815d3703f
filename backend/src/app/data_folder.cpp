/*
 * Composes paths without creating any folder here. dataDir() and appDataDir() agree while the
 * configuration folder is known; without it only the callback file moves to the temporary folder,
 * and the others become relative paths.
 */
#include "app/data_folder.h"

#include "platform/folders.h"

namespace mathloom {

fs::path dataDir() { return platform::userConfigDir().value_or(fs::path()) / "Mathloom"; }

fs::path appDataDir() {
  if (auto config = platform::userConfigDir()) return *config / "Mathloom";
  return platform::tempDir() / "Mathloom";
}

fs::path cacheDir() { return platform::userCacheDir().value_or(platform::tempDir()) / "Mathloom"; }

fs::path appLogPath() { return dataDir() / "logs" / "app.log"; }
fs::path libraryIndexPath() { return dataDir() / "library.json"; }
fs::path preferencesPath() { return dataDir() / "preferences.json"; }
fs::path libraryFilesDir() { return dataDir() / "files"; }
fs::path oauthCallbackPath() { return appDataDir() / "oauth-callback.txt"; }

}  // namespace mathloom
