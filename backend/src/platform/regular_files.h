#pragma once
// Files named by a user or an index are opened with care: a FIFO, a device
// or a link to one must neither hang an operation nor feed it without end,
// and a note saved through a symbolic link must update the link's target.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace mathloom::platform {

// Largest file read as a note or an index.
inline constexpr std::uint64_t kMaxReadBytes = std::uint64_t{1} << 30;
// Largest marker or setting file (an address, a version and a time).
inline constexpr std::uint64_t kMaxSmallFileBytes = std::uint64_t{64} << 10;

// Reads a regular file of at most `maxBytes`. It is opened without blocking
// and checked before any byte is read: anything else answers
// "open <path>: not a regular file", a larger one "read <path>: file too
// large (over <limit>)".
std::expected<std::string, std::string> readRegularFile(const std::filesystem::path& path,
                                                        std::uint64_t maxBytes = kMaxReadBytes);

// Reads one of the small files the application keeps for itself (an update
// marker, a queue, a setting) with readRegularFile: none when nothing is at
// `path`, the refusal when something is there that is not a regular file
// of at most `maxBytes`, so that a caller can tell "absent" (quietly) from
// "unusable" (worth a line in the log).
std::expected<std::optional<std::string>, std::string> readOwnFile(const std::filesystem::path& path,
                                                                   std::uint64_t maxBytes);

// The path a write to `path` must replace: `path` itself, or, when it is a
// symbolic link (or a chain of them, dangling or not), the final target.
// A cycle answers the system's text.
std::expected<std::filesystem::path, std::string> writeTarget(const std::filesystem::path& path);

}  // namespace mathloom::platform
