/*
 * Condenses one stat call into a FileStamp whose times are whole nanoseconds, so that two stamps
 * can be compared exactly.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

#include "platform/files.h"

namespace mathloom::platform {

std::optional<FileStamp> fileStamp(const std::filesystem::path& path) {
  if (holdsNul(path)) return std::nullopt;
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  // 1 s and 500'000'000 ns become 1'500'000'000; widening tv_sec first keeps the product in 64
  // bits.
  const auto ns = [](const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
  return FileStamp{.device = static_cast<std::uintmax_t>(st.st_dev),
                   .inode = static_cast<std::uintmax_t>(st.st_ino),
                   .size = static_cast<std::uintmax_t>(st.st_size),
                   .modifiedNs = ns(st.st_mtim),
                   .changedNs = ns(st.st_ctim)};
}

}  // namespace mathloom::platform
