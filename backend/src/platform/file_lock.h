#pragma once
// An exclusive lock that every process on the machine respects: an advisory
// `flock` on a lock file beside the file it guards ("library.json.lock" for
// "library.json"). Threads of one process first queue on their own mutex and
// only then take this lock, so the two always nest in the same order.

#include <expected>
#include <filesystem>
#include <mutex>
#include <string>

namespace mathloom::platform {

class FileLock {
 public:
  // Waits until the lock is free. Creates the lock file (and its folder)
  // when missing; answers the system's text when that is impossible.
  static std::expected<FileLock, std::string> acquire(const std::filesystem::path& guarded);

  FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileLock& operator=(FileLock&&) = delete;
  FileLock(const FileLock&) = delete;
  ~FileLock();

  static std::filesystem::path lockPathFor(const std::filesystem::path& guarded);

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_;
};

// What every load-change-save cycle of a file shared with other processes
// holds: the in-process mutex, then the lock file. Where no lock file can be
// made (a read-only folder) only the mutex is held; the write that follows
// fails there anyway and answers why.
class SharedFileLock {
 public:
  SharedFileLock(std::mutex& mu, const std::filesystem::path& guarded)
      : inProcess_(mu), acrossProcesses_(FileLock::acquire(guarded)) {}

 private:
  std::lock_guard<std::mutex> inProcess_;
  std::expected<FileLock, std::string> acrossProcesses_;
};

}  // namespace mathloom::platform
