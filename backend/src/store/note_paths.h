#pragma once
// Checks on paths that come from outside (operation arguments, entries of a
// hand-edited index) before any system call sees them.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace mathloom {

// A path an operation may open or save as a note: its text passes
// platform::checkPathText (no control characters), and it does not name one of the files the application keeps
// in its data folder (the index, the preferences, their lock, backup and
// temporary files, the logs): inside that folder only ".mathloom" files are
// notes. Links are followed, so a link to the index is refused too.
std::expected<void, std::string> checkNotePath(std::string_view path);

}  // namespace mathloom
