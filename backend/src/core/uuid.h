#pragma once
#include <string>

namespace mathloom {

// A random version 4 UUID in lower case, drawn from the system's secure source.
std::string newUUID();

}  // namespace mathloom
