/*
 * Wraps the POSIX file calls and turns errno into error texts or empty results. Opening, writing,
 * flushing, renaming and removing go through unlessInjected, so a planned fault takes the same way
 * out as a real one. The longest path is writeFileAtomic: it fills a temporary file through
 * writeAll, flushes, closes and renames it, then calls syncDir. Since later calls may change
 * errno, it has to be read or saved before any clean-up.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>

#include "platform/fault_injection.h"


namespace mathloom::platform {
namespace {

// Closes a descriptor on every path out of a function.
struct Fd {
  // -1 means there is nothing to close, as after writeFileAtomic has closed the descriptor itself.
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// One write may take only part of the data: if 4 of 10 bytes go out, the next round starts at p +
// 4 with 6 left. Empty data makes no call at all. `path` serves only the error text.
FileResult writeAll(int fd, std::string_view data, const fs::path& path) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = unlessInjected(FileCall::Write, [&] { return ::write(fd, p, left); });
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(systemErrorText("write", path, errno));
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return {};
}

// A rename changes the folder, not the file, so the folder needs an fsync of its own. A bare file
// name has an empty parent path, which stands for the current folder. EINVAL passes as success
// because some file systems cannot flush a folder.
FileResult syncDir(const fs::path& dir) {
  Fd d(unlessInjected(FileCall::Open, [&] { return ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
  if (d.fd < 0) return std::unexpected(systemErrorText("open", dir, errno));
  if (unlessInjected(FileCall::Sync, [&] { return ::fsync(d.fd); }) != 0 && errno != EINVAL) return std::unexpected(systemErrorText("sync", dir, errno));
  return {};
}

// The random part of a temporary name: a run of decimal digits (the library
// index's temporary file is documented as "library-" + digits + ".json.tmp").
std::string randomDigits() {
  std::random_device source;
  // Joins two 32-bit draws into one 64-bit number; the first is widened before the shift, which
  // would otherwise push by the type's full width.
  const std::uint64_t value = (std::uint64_t{source()} << 32) | source();
  return std::to_string(value);
}

}  // namespace

// native() sees the whole text, while a system call given c_str() stops at the first NUL.
bool holdsNul(const fs::path& path) { return path.native().find('\0') != std::string::npos; }

std::unexpected<std::string> nulRefusal() { return std::unexpected<std::string>(std::string(kControlCharacterText)); }

std::expected<void, std::string> checkPathText(std::string_view path) {
  // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would count
  // as below 0x20 and be refused.
  for (const char c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return nulRefusal();
  return {};
}

std::string systemErrorText(std::string_view operation, const fs::path& path, int err) {
  std::string reason = std::strerror(err);
  // "Permission denied" becomes "permission denied". The inner cast is needed because tolower is
  // undefined for negative values other than EOF.
  if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  return std::string(operation) + " " + path.string() + ": " + reason;
}

FileResult makeDirs(const fs::path& dir) {
  if (dir.empty()) return {};
  if (holdsNul(dir)) return nulRefusal();
  std::error_code ec;
  // An existing folder returns before the fault plan is asked, so only missing folders count as
  // MakeDir calls.
  if (fs::is_directory(dir, ec)) return {};
  if (const int injected = injectedFailure(FileCall::MakeDir)) return std::unexpected(systemErrorText("mkdir", dir, injected));
  fs::create_directories(dir, ec);
  if (ec) return std::unexpected("mkdir " + dir.string() + ": " + ec.message());
  if (!fs::is_directory(dir, ec)) return std::unexpected(systemErrorText("mkdir", dir, ENOTDIR));
  return {};
}

FileResult writeFileAtomic(const fs::path& path, std::string_view data, std::string_view tempPrefix,
                           std::string_view tempSuffix) {
  if (holdsNul(path)) return nulRefusal();
  const fs::path dir = path.parent_path();
  // Without a prefix, "a/x.json" gets a temporary file like "a/.x.json-123.tmp". It shares the
  // target's folder because rename cannot cross file systems.
  const std::string prefix = tempPrefix.empty() ? "." + path.filename().string() + "-" : std::string(tempPrefix);
  const fs::path temp = dir / (prefix + randomDigits() + std::string(tempSuffix));
  {
    // O_EXCL fails if the name is already taken, so another writer's temporary file is never
    // overwritten.
    Fd f(unlessInjected(FileCall::Open, [&] { return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); }));
    if (f.fd < 0) return std::unexpected(systemErrorText("open", temp, errno));
    auto written = writeAll(f.fd, data, temp);
    // The flush must precede the rename; otherwise a power cut could leave the new name on content
    // that never reached the disk.
    if (written && unlessInjected(FileCall::Sync, [&] { return ::fsync(f.fd); }) != 0) written = std::unexpected(systemErrorText("sync", temp, errno));
    if (!written) {
      ::unlink(temp.c_str());
      return written;
    }
    // Keep the permissions of the file being replaced.
    struct stat st{};
    // When `path` does not exist yet, stat fails and the file keeps 0644 less the umask. fchmod is
    // not subject to the umask, so it can restore the old bits exactly.
    if (::stat(path.c_str(), &st) == 0) ::fchmod(f.fd, st.st_mode & 07777);
    // The descriptor is released whatever close answers; a failure here is
    // a write error the file system reports late (network file systems,
    // quotas), so the temporary file is not used.
    int closed = ::close(std::exchange(f.fd, -1));
    // The real close has already run, so a planned failure leaks no descriptor.
    if (const int injected = injectedFailure(FileCall::Close)) {
      closed = -1;
      errno = injected;
    }
    if (closed != 0) {
      const int err = errno;
      ::unlink(temp.c_str());
      return std::unexpected(systemErrorText("close", temp, err));
    }
  }
  if (unlessInjected(FileCall::Rename, [&] { return ::rename(temp.c_str(), path.c_str()); }) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return std::unexpected(systemErrorText("rename", path, err));
  }
  // The new content is in place; a folder that cannot be flushed only weakens
  // durability across a power cut, so it does not turn the write into a failure.
  (void)syncDir(dir);
  return {};
}

FileResult writeFilePlain(const fs::path& path, std::string_view data, unsigned mode) {
  if (holdsNul(path)) return nulRefusal();
  // O_TRUNC empties an existing file at once, so a failed write leaves it cut short. `mode`
  // applies only when the file is created.
  Fd f(unlessInjected(FileCall::Open, [&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode); }));
  if (f.fd < 0) return std::unexpected(systemErrorText("open", path, errno));
  return writeAll(f.fd, data, path);
}

FileResult removeFile(const fs::path& path) {
  if (holdsNul(path)) return nulRefusal();
  if (unlessInjected(FileCall::Remove, [&] { return ::unlink(path.c_str()); }) != 0 && errno != ENOENT)
    return std::unexpected(systemErrorText("remove", path, errno));
  return {};
}

bool fileExists(const fs::path& path) {
  if (holdsNul(path)) return false;
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

bool isAbsent(const fs::path& path) {
  if (holdsNul(path)) return false;
  struct stat st{};
  // lstat looks at a link itself, so a dangling one is present here although fileExists, which
  // follows links, answers false.
  if (::lstat(path.c_str(), &st) == 0) return false;
  // ENOTDIR means that a parent on the way is no folder, so nothing can be there. Other errors,
  // such as a denied search, prove nothing and give false.
  return errno == ENOENT || errno == ENOTDIR;
}

FileResult renameFile(const fs::path& from, const fs::path& to) {
  if (holdsNul(from) || holdsNul(to)) return nulRefusal();
  if (unlessInjected(FileCall::Rename, [&] { return ::rename(from.c_str(), to.c_str()); }) != 0) return std::unexpected(systemErrorText("rename", from, errno));
  return {};
}

std::optional<std::uintmax_t> fileSize(const fs::path& path) {
  if (holdsNul(path)) return std::nullopt;
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::uintmax_t>(st.st_size);
}

std::optional<std::chrono::system_clock::time_point> lastModified(const fs::path& path) {
  if (holdsNul(path)) return std::nullopt;
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  using namespace std::chrono;
  // system_clock counts from the Unix epoch, as st_mtim does; the cast drops whatever is finer
  // than the clock's tick.
  return system_clock::time_point(
      duration_cast<system_clock::duration>(seconds(st.st_mtim.tv_sec) + nanoseconds(st.st_mtim.tv_nsec)));
}

std::vector<std::string> listFolder(const fs::path& dir) {
  std::vector<std::string> names;
  DIR* folder = ::opendir(dir.c_str());
  if (folder == nullptr) return names;
  while (const dirent* entry = ::readdir(folder)) {
    // The entry's memory may be reused by the next readdir, so the name is copied into the result.
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(folder);
  return names;
}

std::vector<std::string> listRegularFiles(const fs::path& dir) {
  std::vector<std::string> names;
  // Plain readdir: building a path object per entry costs more than the listing.
  DIR* folder = ::opendir(dir.c_str());
  if (folder == nullptr) return names;
  while (const dirent* entry = ::readdir(folder)) {
    bool regular = entry->d_type == DT_REG;
    // Only links (and file systems that do not tell the type) need a look
    // at what they lead to: a dangling link is no file.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat st{};
      // Flag 0 follows the link, and the name is looked up relative to the open folder, so no full
      // path has to be built.
      regular = ::fstatat(::dirfd(folder), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    if (regular) names.emplace_back(entry->d_name);
  }
  ::closedir(folder);
  return names;
}

}  // namespace mathloom::platform
