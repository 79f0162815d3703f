/*
 * Runs a program to its end and finds the path of the running one. runAndWait blocks the calling
 * thread until the child has ended, and separates a child that exited, whatever its status, from
 * one that could not be started or was killed.
 */
#include "platform/run_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace mathloom::platform {

std::expected<int, std::string> runAndWait(const std::vector<std::string>& argv) {
  if (argv.empty()) return std::unexpected("run: no program");
  std::vector<char*> args;
  // The spawn call wants non-const pointers but does not change the strings; they still belong to
  // `argv`.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = 0;
  const int started = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number instead of setting errno.
  if (started != 0) return std::unexpected("run " + argv[0] + ": " + std::strerror(started));

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::unexpected("wait " + argv[0] + ": " + std::strerror(errno));
  }
  // A non-zero status is still a value, not an error: a program exiting with 3 answers 3, and the
  // caller must judge it.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return std::unexpected("run " + argv[0] + ": ended by a signal");
}

std::expected<std::filesystem::path, std::string> executablePath() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::unexpected("executable path: " + ec.message());
  return path;
}

}  // namespace mathloom::platform
