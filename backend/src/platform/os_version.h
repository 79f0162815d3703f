#pragma once
#include <string>

namespace mathloom::platform {

// "linux." followed by the kernel release, or "linux" when it cannot be
// read. Computed once per process.
const std::string& osVersionString();

}  // namespace mathloom::platform
