#pragma once
// Hand-off of a browser sign-in callback ("mathloom://...") from a second
// launch to the running instance, through a file in the data folder.

#include <string>

namespace mathloom {

// Leaves the address as the whole content of the callback file; errors are ignored.
void writeOAuthFile(const std::string& address);

// The pending address, handed out at most once, or "" (never fails). A file
// older than five minutes is discarded.
std::string takePendingOAuthURL();

}  // namespace mathloom
