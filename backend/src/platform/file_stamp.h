#pragma once
// One version of a file: the file replaced (a new inode), rewritten or
// touched since has another stamp. Lets a reader skip reading again a file
// it has seen, or written itself, in this very version.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace mathloom::platform {

struct FileStamp {
  std::uintmax_t device = 0;
  std::uintmax_t inode = 0;
  std::uintmax_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path` (links followed), or none when it cannot be examined.
std::optional<FileStamp> fileStamp(const std::filesystem::path& path);

}  // namespace mathloom::platform
