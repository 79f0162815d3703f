#pragma once
// Starting another program directly (never through a shell) and waiting for it.

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace mathloom::platform {

// Runs argv[0] (looked up on PATH) with the given arguments, its standard
// streams on /dev/null, and answers its exit status once it has ended.
std::expected<int, std::string> runAndWait(const std::vector<std::string>& argv);

// The absolute path of the running executable.
std::expected<std::filesystem::path, std::string> executablePath();

}  // namespace mathloom::platform
