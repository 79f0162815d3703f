#pragma once
// The operating system's per-user folders. Each answers nothing when it
// cannot be determined; callers apply the application's own fallbacks.

#include <filesystem>
#include <optional>

namespace mathloom::platform {

namespace fs = std::filesystem;

std::optional<fs::path> userConfigDir();  // $XDG_CONFIG_HOME if absolute, else $HOME/.config
std::optional<fs::path> userCacheDir();   // $XDG_CACHE_HOME if absolute, else $HOME/.cache
fs::path userDataHome();                  // $XDG_DATA_HOME if absolute, else $HOME/.local/share
fs::path tempDir();                       // $TMPDIR if set, else /tmp
fs::path runtimeDir();                    // $XDG_RUNTIME_DIR if absolute, else the temporary folder

}  // namespace mathloom::platform
