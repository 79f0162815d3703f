#pragma once
// Files that hold secrets (a sign-in callback carries a one-time code): only
// the user may read them, and nobody else can swap them underneath.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace mathloom::platform {

// Creates `dir` (and its parents) if missing and leaves it with mode 0700.
// Refuses a path that is a symbolic link or not owned by this user.
std::expected<void, std::string> makePrivateDir(const std::filesystem::path& dir);

// Replaces `path` with `data` in a new mode 0600 file (written beside it and
// renamed over it, so a reader sees the old or the new content, never half,
// and a link planted at `path` is replaced, not followed).
std::expected<void, std::string> writePrivateFile(const std::filesystem::path& path, std::string_view data);

// Reads `path` only when it is a regular file (not a link) of this user,
// not readable or writable by others, and at most `maxBytes` long.
std::expected<std::string, std::string> readPrivateFile(const std::filesystem::path& path, std::uint64_t maxBytes);

}  // namespace mathloom::platform
