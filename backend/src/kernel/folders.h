#pragma once
// Where the application keeps its files between runs. Read from the
// environment at every call, so a changed HOME or XDG folder takes effect at
// once (each test runs in folders of its own).

#include <filesystem>

namespace mathloom {

namespace fs = std::filesystem;

// Configuration folder + "Mathloom". When the configuration folder cannot be
// determined this is the relative "Mathloom", i.e. inside the working folder.
fs::path dataDir();
// Like dataDir(), but falls back to the temporary folder + "Mathloom"
// (used only for the sign-in callback file).
fs::path appDataDir();
// User's cache folder + "Mathloom", else the temporary folder + "Mathloom".
fs::path cacheDir();
// The system's temporary folder.
fs::path tempDir();

}  // namespace mathloom
