/*
 * Reads files with a size limit and finds the path a save must replace. readRegularFile does the
 * opening, checking and reading; readOwnFile builds on it and turns a failure into "none" when
 * nothing is there. writeTarget reads no content: it follows symbolic links one step at a time.
 */
#include "platform/regular_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fault_injection.h"
#include "platform/files.h"

namespace mathloom::platform {

std::expected<std::string, std::string> readRegularFile(const fs::path& path, std::uint64_t maxBytes) {
  // A NUL inside the path would end the c_str() text early and so name a different file.
  if (holdsNul(path)) return nulRefusal();
  const int fd =
      unlessInjected(FileCall::Open, [&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); });
  if (fd < 0) return std::unexpected(systemErrorText("open", path, errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st{};
  if (::fstat(fd, &st) != 0) return std::unexpected(systemErrorText("stat", path, errno));
  if (!S_ISREG(st.st_mode)) return std::unexpected("open " + path.string() + ": not a regular file");
  const auto tooLarge = [&] {
    // The limit is shown in the largest unit it reaches, rounded down: 65536 gives "64 KiB", 1536
    // gives "1 KiB" and 1000 gives "1000 bytes".
    const std::string limit = maxBytes >= (1u << 20) ? std::to_string(maxBytes >> 20) + " MiB"
                              : maxBytes >= (1u << 10) ? std::to_string(maxBytes >> 10) + " KiB"
                                                       : std::to_string(maxBytes) + " bytes";
    return std::unexpected("read " + path.string() + ": file too large (over " + limit + ")");
  };
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return tooLarge();
  std::string out;
  // The reported size is only a hint for the reservation. Reading goes on to the end of the file,
  // so a file under /proc that reports 0 bytes is still read in full.
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(systemErrorText("read", path, errno));
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    if (out.size() > maxBytes) return tooLarge();  // it grew while being read
  }
  return out;
}

std::expected<std::optional<std::string>, std::string> readOwnFile(const fs::path& path, std::uint64_t maxBytes) {
  auto text = readRegularFile(path, maxBytes);
  if (text) return std::move(*text);
  // Absence is looked into only after a failed read, so a readable file needs no second lookup.
  if (isAbsent(path)) return std::nullopt;
  return std::unexpected(std::move(text.error()));
}

std::expected<fs::path, std::string> writeTarget(const fs::path& path) {
  constexpr int kMaxLinks = 40;  // as the kernel's own limit
  if (holdsNul(path)) return nulRefusal();
  fs::path current = path;
  for (int i = 0; i < kMaxLinks; ++i) {
    std::error_code ec;
    // A missing path also answers false here, which is how a dangling link ends at the target it
    // names.
    if (!fs::is_symlink(current, ec)) return current;
    const fs::path target = fs::read_symlink(current, ec);
    if (ec) return std::unexpected("readlink " + current.string() + ": " + ec.message());
    // A relative target counts from the link's own folder: /notes/a.md linking to ../store/a.md
    // becomes /notes/../store/a.md.
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return std::unexpected(systemErrorText("open", path, ELOOP));
}

}  // namespace mathloom::platform
