#pragma once
// Files only this user may touch: secrets (a sign-in callback carries a
// one-time code) and downloads that will be run. Nobody else may read them
// or swap them underneath.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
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

// A new file opened for writing: created exclusively (never through a
// symbolic link) and written in full. Not flushed to disk: what it holds is
// checked again before it is used.
class ExclusiveFile {
 public:
  static std::expected<ExclusiveFile, std::string> create(const std::filesystem::path& path, unsigned mode);
  ExclusiveFile(ExclusiveFile&& other) noexcept;
  ExclusiveFile& operator=(ExclusiveFile&&) = delete;
  ~ExclusiveFile();

  std::expected<void, std::string> write(std::string_view bytes);
  // Closes, reporting a failed write-back.
  std::expected<void, std::string> finish();

 private:
  ExclusiveFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::filesystem::path path_;
  int fd_ = -1;
};

std::expected<void, std::string> setFileMode(const std::filesystem::path& path, unsigned mode);

// Hands the file's bytes to `chunk` in pieces of at most 64 KiB (a symbolic
// link is not followed).
std::expected<void, std::string> readInChunks(const std::filesystem::path& path,
                                              const std::function<void(std::string_view)>& chunk);

}  // namespace mathloom::platform
