/*
 * Takes a non-blocking flock on a file and keeps its descriptor open. The file itself stays behind
 * and means nothing: the kernel drops the lock when the process ends, even by a crash, so a
 * leftover file does not stop the next start.
 */
#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/folders.h"

namespace mathloom::platform {

std::filesystem::path singleInstanceLockPath() {
  return runtimeDir() / (std::string(kSingleInstanceId) + ".lock");
}

std::expected<InstanceLock, std::string> acquireSingleInstanceLock(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return std::unexpected(systemErrorText("open", path, errno));
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int err = errno;
    ::close(fd);
    // Somebody else holding the lock is an answer, not an error.
    if (err == EWOULDBLOCK) return InstanceLock::HeldByAnother;
    return std::unexpected(systemErrorText("lock", path, err));
  }
  // Deliberately never closed: the lock lasts as long as the process.
  return InstanceLock::Acquired;
}

}  // namespace mathloom::platform
