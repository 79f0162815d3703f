/*
 * Reads the end of a file by taking its size once, seeking to where the tail begins and reading up
 * to that size.
 */
#include "platform/file_tail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace mathloom::platform {

std::expected<std::string, std::string> readFileTail(const std::filesystem::path& path, std::size_t maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(systemErrorText("open", path, errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info{};
  if (::fstat(fd, &info) != 0) return std::unexpected(systemErrorText("stat", path, errno));
  const auto size = static_cast<std::size_t>(info.st_size);
  // Size 100 with maxBytes 30 starts at 70; size 20 starts at 0, and comparing first keeps the
  // unsigned subtraction from wrapping.
  const std::size_t start = size > maxBytes ? size - maxBytes : 0;
  if (::lseek(fd, static_cast<off_t>(start), SEEK_SET) < 0) return std::unexpected(systemErrorText("seek", path, errno));
  std::string out(size - start, '\0');
  std::size_t got = 0;
  // A read may deliver less than asked for. Bytes appended after fstat are left out, as `out` is
  // already sized.
  while (got < out.size()) {
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(systemErrorText("read", path, errno));
    }
    if (n == 0) break;  // the file shrank meanwhile (rotation)
    got += static_cast<std::size_t>(n);
  }
  // Cuts off the zero bytes that no read has filled.
  out.resize(got);
  return out;
}

}  // namespace mathloom::platform
