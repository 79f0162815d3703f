#pragma once
// Hand-off of a browser sign-in callback ("mathloom://...") from a second
// launch to the running instance, through a file in the data folder.

#include <filesystem>
#include <string>

#include "core/clock.h"

namespace mathloom {

// appDataDir() / oauth-callback.txt
std::filesystem::path oauthCallbackPath();

// Leaves the address as the whole content of the callback file; errors are ignored.
void writeOAuthFile(const std::string& address);

// The pending address, handed out at most once, or "" (never fails). A file
// changed more than five minutes before `now` is discarded.
std::string takePendingOAuthURL(SystemTime now);

}  // namespace mathloom
