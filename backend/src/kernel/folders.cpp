/*
 * Joins the application's folder name to the base folders the platform layer reports, with a
 * fallback where that layer may report none.
 */
#include "kernel/folders.h"

#include "platform/folders.h"

namespace mathloom {

fs::path dataDir() { return platform::userConfigDir().value_or(fs::path()) / "Mathloom"; }

fs::path appDataDir() {
  if (auto config = platform::userConfigDir()) return *config / "Mathloom";
  return platform::tempDir() / "Mathloom";
}

fs::path cacheDir() { return platform::userCacheDir().value_or(platform::tempDir()) / "Mathloom"; }

fs::path tempDir() { return platform::tempDir(); }

}  // namespace mathloom
