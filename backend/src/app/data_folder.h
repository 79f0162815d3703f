#pragma once
// Where the application keeps its files between runs.

#include <filesystem>

namespace mathloom {

namespace fs = std::filesystem;

// Configuration folder + "Mathloom". When the configuration folder cannot be
// determined this is the relative "Mathloom", i.e. inside the working folder.
fs::path dataDir();
// Like dataDir(), but falls back to the temporary folder + "Mathloom"
// (used only for the OAuth callback file).
fs::path appDataDir();
// User's cache folder + "Mathloom", else the temporary folder + "Mathloom".
fs::path cacheDir();

fs::path appLogPath();          // data folder / logs / app.log
fs::path libraryIndexPath();    // data folder / library.json
fs::path preferencesPath();     // data folder / preferences.json
fs::path libraryFilesDir();     // data folder / files
fs::path oauthCallbackPath();   // appDataDir() / oauth-callback.txt

}  // namespace mathloom
