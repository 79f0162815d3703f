#pragma once
// File access with failures as values. Error texts follow the form
// "<operation> <path>: <reason>" that the interface shows to the user.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace mathloom::platform {

namespace fs = std::filesystem;

using FileResult = std::expected<void, std::string>;

std::expected<std::string, std::string> readFile(const fs::path& path);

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

// "open /x: permission denied" from an errno value.
std::string systemErrorText(std::string_view operation, const fs::path& path, int err);

}  // namespace mathloom::platform
