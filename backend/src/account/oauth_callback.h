#pragma once
// Hand-off of a browser sign-in callback ("mathloom://...") from a second
// launch to the running instance, through a file in the data folder.

#include <filesystem>
#include <optional>
#include <string>

#include "core/clock.h"

namespace mathloom {

// <user configuration folder>/Mathloom/oauth-callback.txt; none when that
// folder cannot be determined (there is no safe place then).
std::optional<std::filesystem::path> oauthCallbackPath();

// Leaves the address as the whole content of the callback file (mode 0600,
// its folder mode 0700); errors are ignored.
void writeOAuthFile(const std::string& address);

// The pending address, handed out at most once, or "" (never fails). A file
// changed more than five minutes before `now`, or one that others could
// read or write, is discarded.
std::string takePendingOAuthURL(SystemTime now);

}  // namespace mathloom
