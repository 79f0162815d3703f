/*
 * Asks uname for the kernel release on the first call and returns the same stored string from then
 * on.
 */
#include "platform/os_version.h"

#include <sys/utsname.h>

namespace mathloom::platform {

const std::string& osVersionString() {
  static const std::string version = [] {
    utsname info{};
    if (uname(&info) != 0 || info.release[0] == '\0') return std::string("linux");
    return "linux." + std::string(info.release);
  }();
  return version;
}

}  // namespace mathloom::platform
