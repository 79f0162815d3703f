/*
 * Creates, writes and reads files with tight permissions, turning errno into an error text on
 * failure. Whole contents go through a pair of functions: the writer fills a temporary file and
 * renames it into place, the reader checks the opened file before reading it. Content arriving in
 * pieces goes through ExclusiveFile, in the order create, any number of writes, finish; after
 * finish the descriptor is gone and no write can follow.
 */
#include "platform/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <random>

#include "platform/files.h"

namespace mathloom::platform {

namespace fs = std::filesystem;

namespace {

// Closes the descriptor on whichever return path is taken. Copying is disabled because two owners
// would close the same number twice.
struct Fd {
  int fd;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads errno itself, so call it straight after the failed call, before a close or unlink can
// change the value.
std::string systemFailure(std::string_view operation, const fs::path& path) {
  return systemErrorText(operation, path, errno);
}

}  // namespace

std::expected<void, std::string> makePrivateDir(const fs::path& dir) {
  if (auto parent = makeDirs(dir.parent_path()); !parent) return parent;
  // An existing entry is no failure yet; the checks below decide whether it is acceptable.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::unexpected(systemErrorText("mkdir", dir, errno));
  struct stat st{};
  // lstat describes a symbolic link itself, so a link to a folder fails the directory test instead
  // of passing as its target.
  if (::lstat(dir.c_str(), &st) != 0) return std::unexpected(systemErrorText("stat", dir, errno));
  if (!S_ISDIR(st.st_mode)) return std::unexpected(systemErrorText("mkdir", dir, ENOTDIR));
  if (st.st_uid != ::geteuid()) return std::unexpected(systemErrorText("mkdir", dir, EPERM));
  // An existing folder may be too open: 0755 & 077 is 055, so it is tightened, while 0700 & 077 is
  // 0 and needs no chmod.
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
    return std::unexpected(systemErrorText("chmod", dir, errno));
  return {};
}

std::expected<void, std::string> writePrivateFile(const fs::path& path, std::string_view data) {
  std::random_device random;
  // The temporary sits in the target's own folder because rename cannot cross file systems. Should
  // the random name already exist, O_EXCL makes the open fail rather than reuse that file.
  const fs::path temp = path.parent_path() / ("." + path.filename().string() + "-" + std::to_string(random()));
  {
    Fd f(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (f.fd < 0) return std::unexpected(systemErrorText("open", temp, errno));
    std::string_view left = data;
    while (!left.empty()) {
      const ssize_t n = ::write(f.fd, left.data(), left.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        // Kept before unlink, which may overwrite errno.
        const int err = errno;
        ::unlink(temp.c_str());
        return std::unexpected(systemErrorText("write", temp, err));
      }
      // A write may take only part of the data; the loop carries on with the rest.
      left.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  // The descriptor was closed at the end of the block above, so the file is complete before it
  // takes the final name.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return std::unexpected(systemErrorText("rename", path, err));
  }
  return {};
}

std::expected<std::string, std::string> readPrivateFile(const fs::path& path, std::uint64_t maxBytes) {
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the type check below then
  // refuses it.
  Fd f(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (f.fd < 0) return std::unexpected(systemErrorText("open", path, errno));
  struct stat st{};
  // Asking the descriptor rather than the path ties the checks to the very file that is read, even
  // if the path is replaced meanwhile.
  if (::fstat(f.fd, &st) != 0) return std::unexpected(systemErrorText("stat", path, errno));
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
    return std::unexpected(systemErrorText("open", path, EPERM));
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return std::unexpected(systemErrorText("read", path, EFBIG));
  std::string out(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::read(f.fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::unexpected(systemErrorText("read", path, errno));
    // The file shrank after fstat; the resize below drops the unread zero bytes.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  return out;
}

std::expected<ExclusiveFile, std::string> ExclusiveFile::create(const fs::path& path, unsigned mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return std::unexpected(systemFailure("create", path));
  return ExclusiveFile(path, fd);
}

ExclusiveFile::ExclusiveFile(ExclusiveFile&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) {
  // Leaves the moved-from object without a descriptor, so that its destructor does not close the
  // one handed over.
  other.fd_ = -1;
}

ExclusiveFile::~ExclusiveFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::expected<void, std::string> ExclusiveFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::unexpected(systemFailure("write", path_));
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::expected<void, std::string> ExclusiveFile::finish() {
  const bool closed = ::close(fd_) == 0;
  // Cleared even when close failed, so that the destructor does not close the number a second
  // time.
  fd_ = -1;
  if (!closed) return std::unexpected(systemFailure("close", path_));
  return {};
}

std::expected<void, std::string> setFileMode(const fs::path& path, unsigned mode) {
  if (::chmod(path.c_str(), mode) != 0) return std::unexpected(systemFailure("chmod", path));
  return {};
}

// The view passed to `chunk` points into a buffer that the next read overwrites, so a callee must
// copy what it wants to keep. An empty file succeeds without a call.
std::expected<void, std::string> readInChunks(const fs::path& path, const std::function<void(std::string_view)>& chunk) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::unexpected(systemFailure("open", path));
  std::array<char, 65536> buffer;
  while (true) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The text is built before close, which could change errno.
      const std::string error = systemFailure("read", path);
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
