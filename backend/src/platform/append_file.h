#pragma once
// A file that is only ever appended to, one whole write per entry (the
// application log). Nothing is held back in a buffer, so an entry is on disk
// as soon as write returns, even if the process dies right after.

#include <filesystem>
#include <string_view>

namespace mathloom::platform {

class AppendFile {
 public:
  AppendFile() = default;
  ~AppendFile() { close(); }
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Opens `path` for appending, creating it when missing; false on failure.
  bool open(const std::filesystem::path& path);
  bool isOpen() const { return fd_ >= 0; }
  // Appends `data`; failures are dropped (a log must never fail its caller).
  void write(std::string_view data);
  void close();

 private:
  int fd_ = -1;
};

}  // namespace mathloom::platform
