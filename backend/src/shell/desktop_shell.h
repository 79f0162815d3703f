#pragma once
#include "shell/shell_backend.h"

namespace mathloom {

struct ShellOptions {
  // Let WebKitWebDriver drive the window's web view (end-to-end tests).
  bool automation = false;
};

// Applies the single-instance lock, opens the window, calls the start-up hook
// on a task of its own and runs until the window closes. Before answering the
// exit status it closes the task runner and lets the tasks still running
// finish, with the main loop turning so that they can still be answered.
int runDesktopShell(const ShellBackend& backend, const ShellOptions& options);

}  // namespace mathloom
