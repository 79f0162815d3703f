#pragma once
#include <string>

namespace mathloom {

// Records a failure caught by an operation guard: the line
// "panic in <operation>: <value>" at level PANIC.
void reportPanic(const std::string& operation, const std::string& value);

}  // namespace mathloom
