#pragma once
// "BrowserOpenURL": a call the shell answers itself, beside the operations:
// opens an http, https or mailto address in the system browser.

#include <nlohmann/json.hpp>
#include <string_view>

namespace mathloom {

struct Services;

inline constexpr std::string_view kBrowserOpenCall = "BrowserOpenURL";

// True for the addresses the page may open: http, https and mailto.
bool isBrowserAddress(std::string_view url);

// The call's answer in the result convention.
nlohmann::json openInBrowser(const Services& services, const nlohmann::json& args);

}  // namespace mathloom
