#pragma once
#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>

namespace mathloom::platform {

// The last `maxBytes` bytes of a file (the whole file when shorter), read
// without loading the rest. Fails when the file cannot be opened, examined,
// positioned or read.
std::expected<std::string, std::string> readFileTail(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace mathloom::platform
