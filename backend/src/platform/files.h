#pragma once
// File access with failures as values. Error texts follow the form
// "<operation> <path>: <reason>" that the interface shows to the user.
// A path holding a NUL is never handed to the system, which would stop
// reading it there and act on another file: such a path fails with
// kControlCharacterText (or counts as neither present nor absent).

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mathloom::platform {

namespace fs = std::filesystem;

using FileResult = std::expected<void, std::string>;

inline constexpr std::string_view kControlCharacterText = "invalid path: it contains a control character";

// Whether the system would see less of `path` than its text holds.
bool holdsNul(const fs::path& path);
std::unexpected<std::string> nulRefusal();

// Reading is in regular_files.h: a file is read only when it is a regular
// file of bounded size.

// Creates the folder and all missing parents.
FileResult makeDirs(const fs::path& dir);

// Replaces `path` so that a crash or a full disk never leaves it partly written:
// the bytes go to a temporary file in the same folder, are flushed, and the
// temporary file is renamed over `path`; then the folder itself is flushed.
// On any failure the old file is untouched and the temporary file removed.
// `tempPrefix` and `tempSuffix` name the temporary file around a random part.
FileResult writeFileAtomic(const fs::path& path, std::string_view data, std::string_view tempPrefix = {},
                           std::string_view tempSuffix = ".tmp");

// Writes in place (used where the file is disposable, like the OAuth callback).
FileResult writeFilePlain(const fs::path& path, std::string_view data, unsigned mode = 0644);

// Removing a file that is already gone succeeds.
FileResult removeFile(const fs::path& path);

bool fileExists(const fs::path& path);

// True when nothing at all is at `path` (a dangling link counts as something)
// or a folder on the way is missing; false when it exists or cannot be told.
bool isAbsent(const fs::path& path);

// Renames `from` to `to`, replacing `to`. Fails as "rename <from>: <reason>".
FileResult renameFile(const fs::path& from, const fs::path& to);

// The size in bytes, or none when the file cannot be examined.
std::optional<std::uintmax_t> fileSize(const fs::path& path);

// When the file was last changed, or none when it cannot be examined.
std::optional<std::chrono::system_clock::time_point> lastModified(const fs::path& path);

// The names in a folder ("." and ".." left out); empty when it cannot be read.
std::vector<std::string> listFolder(const fs::path& dir);

// The names in a folder of the regular files and of the links that lead to
// one; empty when the folder cannot be read.
std::vector<std::string> listRegularFiles(const fs::path& dir);

// A path holding a NUL or any other control character is refused: the system
// would act on a different path than the one checked (it stops at a NUL),
// and no sensible file name holds one. Operations check paths that come
// from outside with it; the functions here refuse a NUL on their own.
std::expected<void, std::string> checkPathText(std::string_view path);

// "open /x: permission denied" from an errno value.
std::string systemErrorText(std::string_view operation, const fs::path& path, int err);

}  // namespace mathloom::platform
