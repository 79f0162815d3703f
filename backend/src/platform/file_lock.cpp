/*
 * Guards a file through an exclusive flock on a separate lock file, held for as long as the
 * FileLock keeps its descriptor open.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fault_injection.h"
#include "platform/files.h"

namespace mathloom::platform {

fs::path FileLock::lockPathFor(const fs::path& guarded) { return guarded.string() + ".lock"; }

std::expected<FileLock, std::string> FileLock::acquire(const fs::path& guarded) {
  const fs::path path = lockPathFor(guarded);
  if (auto made = makeDirs(path.parent_path()); !made) return std::unexpected(made.error());
  // O_CLOEXEC matters for the release: a started program that inherited the descriptor would keep
  // the lock held after this process closed its own.
  const int fd =
      unlessInjected(FileCall::Open, [&] { return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644); });
  if (fd < 0) return std::unexpected(systemErrorText("open", path, errno));
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    // ::close may overwrite errno, so the lock's error is saved first.
    const int err = errno;
    ::close(fd);
    return std::unexpected(systemErrorText("lock", path, err));
  }
  return FileLock(fd);
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace mathloom::platform
