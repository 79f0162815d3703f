/*
 * Tells how the running copy was installed and launches another program that has to outlive it.
 * Environment variables and a marker file reveal a packaged install, the per-user folder is
 * derived from the data folder, and writability is tested by really writing. The launch hands
 * posix_spawn a prepared set of file actions and attributes, and a failure comes back as text.
 */
#include "platform/installation.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/folders.h"

extern char** environ;

namespace mathloom::platform {

bool isPackagedInstall(const fs::path& systemRoot) {
  const char* flatpak = std::getenv("FLATPAK_ID");
  const char* snap = std::getenv("SNAP");
  // With an error_code, exists() answers false instead of throwing when the marker cannot be
  // examined.
  std::error_code ec;
  return (flatpak && *flatpak) || (snap && *snap) || fs::exists(systemRoot / ".flatpak-info", ec);
}

std::optional<fs::path> perUserInstallDir() {
  fs::path base = userDataHome();
  if (base.empty() || !base.is_absolute()) return std::nullopt;
  return base / "Mathloom" / "app";
}

bool folderWritable(const fs::path& dir) {
  const fs::path probe = dir / ".write-probe";
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  // Creating an empty file can succeed on a full disk, so one byte is written too.
  const bool written = ::write(fd, "x", 1) == 1;
  ::close(fd);
  ::unlink(probe.c_str());
  return written;
}

std::expected<void, std::string> startDetached(const fs::path& program, const std::vector<std::string>& args,
                                               const fs::path& workDir) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  for (const int fd : {0, 1, 2})
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  // A session of its own: the installer outlives this process and its terminal.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
  // A signal mask survives exec, so without an empty one the child would keep signals blocked that
  // the calling thread had blocked.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);

  std::vector<std::string> argvText{program.string()};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into argvText, which must be complete by now: adding to it later could
  // move the strings.
  for (auto& arg : argvText) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  const int failed = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) return std::unexpected(program.string() + ": " + std::strerror(failed));
  // Reaped by nobody on purpose: the application quits right after this.
  return {};
}

}  // namespace mathloom::platform
