/*
 * Sorts launch arguments into an update flag and a list of callback addresses, silently passing
 * over the rest.
 */
#include "app/command_line.h"

namespace mathloom {

CommandLineEffects walkCommandLine(std::span<const std::string> args) {
  CommandLineEffects effects;
  for (const auto& arg : args) {
    if (arg == "--updated") effects.justUpdated = true;
    else if (arg.size() > 10 && arg.starts_with("mathloom://")) effects.schemeAddresses.push_back(arg);
  }
  return effects;
}

}  // namespace mathloom
