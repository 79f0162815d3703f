#pragma once
// Files named by a user or an index are opened with care: a FIFO, a device
// or a link to one must neither hang an operation nor feed it without end,
// and a note saved through a symbolic link must update the link's target.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace mathloom::platform {

// Largest file read as a note or an index.
inline constexpr std::uint64_t kMaxReadBytes = std::uint64_t{1} << 30;

// Reads a regular file of at most `maxBytes`. It is opened without blocking
// and checked before any byte is read: anything else answers
// "open <path>: not a regular file", a larger one "read <path>: file too
// large (over <limit>)".
std::expected<std::string, std::string> readRegularFile(const std::filesystem::path& path,
                                                        std::uint64_t maxBytes = kMaxReadBytes);

// The path a write to `path` must replace: `path` itself, or, when it is a
// symbolic link (or a chain of them, dangling or not), the final target.
// A cycle answers the system's text.
std::expected<std::filesystem::path, std::string> writeTarget(const std::filesystem::path& path);

}  // namespace mathloom::platform
