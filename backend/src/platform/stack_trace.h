#pragma once
// Stack traces of the running thread for panic reports.
//
// An operation guard catches a failure only after the stack has unwound, so
// the trace that matters is the one at the throw. While a ThrowTraceScope
// lives on a thread, every C++ throw on that thread records the return
// addresses of its stack (about a microsecond; names are looked up only when
// the trace is formatted). Throws raised inside the C++ runtime library
// itself (std::vector::at and kin) are not seen; the guard then falls back
// to the trace at the catch.

#include <string>

namespace mathloom::platform {

// One frame a line: "#<n> <function>+0x<offset> (<binary>)", innermost
// first, names demangled where the binary exports them.
std::string currentStackTrace();

class ThrowTraceScope {
 public:
  ThrowTraceScope();
  ~ThrowTraceScope();
  ThrowTraceScope(const ThrowTraceScope&) = delete;
  ThrowTraceScope& operator=(const ThrowTraceScope&) = delete;

  // The trace of the latest throw on this thread inside the scope, or ""
  // when none was recorded.
  std::string lastThrowTrace() const;
};

// The same for whatever scope is open on this thread: lets a panic reporter
// called from a guard's catch read the trace without being handed the scope.
std::string lastThrowTraceOnThisThread();

}  // namespace mathloom::platform
