#pragma once
// One running Mathloom per user: an exclusive advisory lock on a file in the
// runtime folder, held until the process ends.

#include <expected>
#include <filesystem>
#include <string>

namespace mathloom::platform {

inline constexpr std::string_view kSingleInstanceId = "mathloom-notes-app";

// runtimeDir() / "mathloom-notes-app.lock"
std::filesystem::path singleInstanceLockPath();

enum class InstanceLock { Acquired, HeldByAnother };

// Takes the lock for the rest of the process life. The descriptor is not
// inherited by programs this process starts, so a launched browser or
// installer never keeps the lock alive.
std::expected<InstanceLock, std::string> acquireSingleInstanceLock(const std::filesystem::path& path);

}  // namespace mathloom::platform
