#include "platform/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace mathloom::platform {

namespace {

std::string failure(std::string_view what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

std::expected<void, std::string> makePrivateFolder(const fs::path& dir) {
  if (auto made = makeDirs(dir); !made) return made;
  if (::chmod(dir.c_str(), 0700) != 0) return std::unexpected(failure("chmod", dir));
  struct stat info {};
  if (::lstat(dir.c_str(), &info) != 0) return std::unexpected(failure("stat", dir));
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
    return std::unexpected(dir.string() + ": not a folder of this user");
  return {};
}

std::expected<ExclusiveFile, std::string> ExclusiveFile::create(const fs::path& path, unsigned mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return std::unexpected(failure("create", path));
  return ExclusiveFile(path, fd);
}

ExclusiveFile::ExclusiveFile(ExclusiveFile&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) {
  other.fd_ = -1;
}

ExclusiveFile::~ExclusiveFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::expected<void, std::string> ExclusiveFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::unexpected(failure("write", path_));
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::expected<void, std::string> ExclusiveFile::finish() {
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!closed) return std::unexpected(failure("close", path_));
  return {};
}

std::expected<void, std::string> setFileMode(const fs::path& path, unsigned mode) {
  if (::chmod(path.c_str(), mode) != 0) return std::unexpected(failure("chmod", path));
  return {};
}

std::expected<void, std::string> readInChunks(const fs::path& path, const std::function<void(std::string_view)>& chunk) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::unexpected(failure("open", path));
  std::array<char, 65536> buffer;
  while (true) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string error = failure("read", path);
      ::close(fd);
      return std::unexpected(error);
    }
    if (n == 0) break;
    chunk(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  }
  ::close(fd);
  return {};
}

}  // namespace mathloom::platform
