#pragma once
// How and where this copy of the application is installed, and starting the
// installer of a newer one.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mathloom::platform {

namespace fs = std::filesystem;

// The running executable's path is executablePath() in run_process.h.

// Whether the application runs as a Flatpak or Snap package, whose own
// tooling updates it: FLATPAK_ID or SNAP is set (not empty), or the
// sandbox's "/.flatpak-info" exists (under `systemRoot`, for tests).
bool isPackagedInstall(const fs::path& systemRoot = "/");

// The per-user installation folder: $XDG_DATA_HOME/Mathloom/app (else
// ~/.local/share/Mathloom/app); none when no absolute folder can be named.
std::optional<fs::path> perUserInstallDir();

// Whether a file can be created in `dir` (a probe file written and removed).
bool folderWritable(const fs::path& dir);

// Starts `program` with `args`, detached: its own session, standard streams
// on /dev/null, working folder `workDir`, no shell, not waited for. Fails
// with the system's message when it cannot be started.
std::expected<void, std::string> startDetached(const fs::path& program, const std::vector<std::string>& args,
                                               const fs::path& workDir);

}  // namespace mathloom::platform
