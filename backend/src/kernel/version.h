#pragma once
#include <string>
#include <string_view>

namespace mathloom {

// The override if set, else "info"."productVersion" of the embedded project
// configuration, else "dev".
std::string appVersion();
// The same rule over given inputs, for tests.
std::string versionFrom(std::string_view versionOverride, std::string_view projectConfig);

std::string_view buildPlatform();  // "linux"
std::string_view buildArch();      // "amd64", "arm64"

}  // namespace mathloom
