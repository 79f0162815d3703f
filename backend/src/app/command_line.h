#pragma once
#include <span>
#include <string>
#include <vector>

namespace mathloom {

struct CommandLineEffects {
  bool justUpdated = false;                // "--updated" was present
  std::vector<std::string> schemeAddresses;  // "mathloom://..." arguments, in order
};

// Walks every argument, the program path included. Only "--updated" and
// arguments longer than 10 characters starting with "mathloom://" count.
CommandLineEffects walkCommandLine(std::span<const std::string> args);

}  // namespace mathloom
