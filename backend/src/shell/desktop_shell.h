#pragma once
namespace mathloom {

class App;

// Applies the single-instance lock, opens the window, calls app.Startup on a
// task of its own and runs until the window closes. Answers the exit status.
int runDesktopShell(App& app);

}  // namespace mathloom
