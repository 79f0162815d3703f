#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "account/oauth_callback.h"
#include "app/app.h"
#include "app/call_command.h"
#include "app/command_line.h"
#include "platform/memory.h"
#include "shell/desktop_shell.h"
#include "shell/startup_marks.h"

int main(int argc, char** argv) {
  using namespace mathloom;
  markStartup("main");
  platform::keepFreedMemory();
  // Destroyed when main returns, after the shell has let its tasks finish.
  App app;

  const std::vector<std::string> args(argv, argv + argc);
  if (args.size() >= 2 && args[1] == "call") {
    return runCallCommand(app, std::span(args).subspan(2), std::cout, std::cerr);
  }

  const CommandLineEffects effects = walkCommandLine(args);
  app.setJustUpdated(effects.justUpdated);
  for (const auto& address : effects.schemeAddresses) writeOAuthFile(address);

  // Not part of the walk above: only the shell reads it.
  ShellOptions shell;
  shell.automation = std::ranges::find(args, "--automation") != args.end();
  const ShellBackend backend{
      .operations = app.operations(),
      .services = app.services(),
      .startUp = [&app](ShellContext* context) { app.Startup(context); },
  };
  return runDesktopShell(backend, shell);
}
