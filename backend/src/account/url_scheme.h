#pragma once
// Makes "mathloom://" addresses open this executable, so that a browser
// sign-in comes back to the app: a desktop entry in the user's applications
// folder, set as the scheme's default handler through xdg-mime.

#include <filesystem>
#include <optional>
#include <string>

namespace mathloom {

inline constexpr const char* kUrlHandlerEntryName = "mathloom-url-handler.desktop";

// The desktop entry that starts `executable` with the address; none for a
// path that a desktop entry cannot carry (control characters).
std::optional<std::string> urlHandlerEntryText(const std::filesystem::path& executable);

// Writes the entry into <data home>/applications and runs
// `xdg-mime default mathloom-url-handler.desktop x-scheme-handler/mathloom`.
// Every failure is ignored: browser sign-in then simply never returns.
void registerUrlScheme();

}  // namespace mathloom
