#pragma once
namespace mathloom {

class App;

struct ShellOptions {
  // Let WebKitWebDriver drive the window's web view (end-to-end tests).
  bool automation = false;
};

// Applies the single-instance lock, opens the window, calls app.Startup on a
// task of its own and runs until the window closes. Answers the exit status.
int runDesktopShell(App& app, const ShellOptions& options);

}  // namespace mathloom
