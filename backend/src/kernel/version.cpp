/*
 * Determines the version text at run time, and the platform and architecture names at compile
 * time.
 */
#include "kernel/version.h"

#include "build_config.h"
#include "core/json_reader.h"

namespace mathloom {

std::string versionFrom(std::string_view versionOverride, std::string_view projectConfig) {
  if (!versionOverride.empty()) return std::string(versionOverride);
  // Each level is checked before it is read, so bad JSON or a wrong type falls through to "dev":
  // {"info":{"productVersion":"1.4.0"}} gives 1.4.0, while a productVersion of 14 gives "dev".
  if (auto config = parseJson(projectConfig); config && config->is_object()) {
    const auto info = config->find("info");
    if (info != config->end() && info->is_object()) {
      const auto version = info->find("productVersion");
      if (version != info->end() && version->is_string() && !version->get_ref<const std::string&>().empty())
        return version->get<std::string>();
    }
  }
  return "dev";
}

std::string appVersion() { return versionFrom(build_config::kVersionOverride, build_config::kProjectConfig); }

std::string_view buildPlatform() { return "linux"; }

// Names the build's target, not the machine: a 32-bit x86 build reports "386" on a 64-bit
// processor too.
std::string_view buildArch() {
#if defined(__x86_64__)
  return "amd64";
#elif defined(__aarch64__)
  return "arm64";
#elif defined(__i386__)
  return "386";
#else
  return "unknown";
#endif
}

}  // namespace mathloom
