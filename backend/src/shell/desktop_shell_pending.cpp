/*
 * Prints a notice and reports success without opening a window.
 */
#include <cstdio>

#include "shell/desktop_shell.h"

namespace mathloom {

int runDesktopShell(App&) {
  std::puts("Mathloom is built; its window arrives with the desktop shell.");
  return 0;
}

}  // namespace mathloom
