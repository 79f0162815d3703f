/*
 * Finds per-user folders from environment variables, read anew on each call. An XDG variable comes
 * first, then a folder below HOME or the temporary folder.
 */
#include "platform/folders.h"

#include <cstdlib>
#include <string>

namespace mathloom::platform {
namespace {

std::optional<fs::path> absoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return std::nullopt;
  fs::path p(v);
  // A relative value is treated like an unset one, so the caller moves on to its fallback.
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

std::optional<fs::path> homeSubdir(const char* sub) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return std::nullopt;
  return fs::path(home) / sub;
}

}  // namespace

std::optional<fs::path> userConfigDir() {
  if (auto p = absoluteEnv("XDG_CONFIG_HOME")) return p;
  return homeSubdir(".config");
}

std::optional<fs::path> userCacheDir() {
  if (auto p = absoluteEnv("XDG_CACHE_HOME")) return p;
  return homeSubdir(".cache");
}

fs::path userDataHome() {
  if (auto p = absoluteEnv("XDG_DATA_HOME")) return *p;
  // Without HOME the data goes below the temporary folder, so this function always has an answer.
  return homeSubdir(".local/share").value_or(tempDir());
}

fs::path tempDir() {
  const char* v = std::getenv("TMPDIR");
  // Unlike the XDG variables, TMPDIR is taken even when relative.
  if (v != nullptr && *v != '\0') return fs::path(v);
  return "/tmp";
}

fs::path runtimeDir() {
  if (auto p = absoluteEnv("XDG_RUNTIME_DIR")) return *p;
  return tempDir();
}

}  // namespace mathloom::platform
