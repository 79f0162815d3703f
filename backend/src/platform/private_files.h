#pragma once
// Files only this user may touch: downloads that will be run.

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace mathloom::platform {

namespace fs = std::filesystem;

// Creates the folder (and its parents) and makes it 0700; fails unless it
// is a real folder owned by this user.
std::expected<void, std::string> makePrivateFolder(const fs::path& dir);

// A new file opened for writing: created exclusively (never through a
// symbolic link) and written in full. Not flushed to disk: what it holds is
// checked again before it is used.
class ExclusiveFile {
 public:
  static std::expected<ExclusiveFile, std::string> create(const fs::path& path, unsigned mode);
  ExclusiveFile(ExclusiveFile&& other) noexcept;
  ExclusiveFile& operator=(ExclusiveFile&&) = delete;
  ~ExclusiveFile();

  std::expected<void, std::string> write(std::string_view bytes);
  // Closes, reporting a failed write-back.
  std::expected<void, std::string> finish();

 private:
  ExclusiveFile(fs::path path, int fd) : path_(std::move(path)), fd_(fd) {}
  fs::path path_;
  int fd_ = -1;
};

std::expected<void, std::string> setFileMode(const fs::path& path, unsigned mode);

// Hands the file's bytes to `chunk` in pieces of at most 64 KiB (a symbolic
// link is not followed).
std::expected<void, std::string> readInChunks(const fs::path& path, const std::function<void(std::string_view)>& chunk);

}  // namespace mathloom::platform
