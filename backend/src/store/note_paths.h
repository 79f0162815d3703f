#pragma once
// Checks on paths that come from outside (operation arguments, entries of a
// hand-edited index) before any system call sees them.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace mathloom {

// A path holding a NUL or any other control character is refused: the system
// would act on a different path than the one checked (it stops at a NUL),
// and no sensible file name holds one.
std::expected<void, std::string> checkPathText(std::string_view path);

// A path an operation may open or save as a note: its text passes
// checkPathText, and it does not name one of the files the application keeps
// in its data folder (the index, the preferences, their lock, backup and
// temporary files, the logs): inside that folder only ".mathloom" files are
// notes. Links are followed, so a link to the index is refused too.
std::expected<void, std::string> checkNotePath(std::string_view path);

}  // namespace mathloom
