#pragma once
// Hands addresses and files to the desktop's default programs through GIO:
// the address is one argument of the launched program, never shell text.

#include <expected>
#include <string>

namespace mathloom {

std::expected<void, std::string> openUriExternally(const std::string& uri);
std::expected<void, std::string> openPathWithDefaultApp(const std::string& path);

}  // namespace mathloom
