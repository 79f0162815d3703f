/*
 * Works out where updates come from and which key must have signed them. The manifest address goes
 * through its sources in order, and a blank or unreadable one passes the choice to the next.
 * Nothing is cached, so a changed variable or file takes effect at the next call.
 */
#include "update/update_settings.h"

#include <cstdlib>
#include <string_view>

#include "build_config.h"
#include "platform/files.h"
#include "kernel/file_logger.h"
#include "platform/folders.h"
#include "platform/regular_files.h"
#include "update/version_rules.h"

namespace mathloom {

namespace {

std::string website() {
  // Trailing slashes go first, because the callers append paths that start with one.
  std::string base(build_config::kWebsiteUrl);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

}  // namespace

std::string defaultManifestUrl() { return website() + "/updates/latest.json"; }
std::string defaultDownloadPage() { return website() + "/download.html"; }

std::string updateManifestUrl() {
  if (const char* fromEnv = std::getenv("MATHLOOM_UPDATE_URL")) {
    if (std::string location(trimWhiteSpace(fromEnv)); !location.empty()) return location;
  }
  // No fallback folder here: a file elsewhere must not redirect updates.
  if (const auto config = platform::userConfigDir()) {
    const auto text = platform::readOwnFile(*config / "Mathloom" / "update-url.txt", platform::kMaxSmallFileBytes);
    if (!text) fileLogger().Info("update address file ignored: " + text.error());
    else if (*text) {
      if (std::string location(trimWhiteSpace(**text)); !location.empty()) return location;
    }
  }
  return defaultManifestUrl();
}

std::string updatePublicKey() {
  // Without this build flag the variable is not even read and the built-in key is returned.
  if constexpr (build_config::kServiceAddressesFromEnvironment) {
    if (const char* fromEnv = std::getenv("MATHLOOM_UPDATE_PUBLIC_KEY"); fromEnv && *fromEnv)
      return std::string(trimWhiteSpace(fromEnv));
  }
  return std::string(build_config::kUpdatePublicKey);
}

}  // namespace mathloom
