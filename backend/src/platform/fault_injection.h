#pragma once
// A seam through which tests make the disk fail: the file functions of this
// layer ask it before each open, write, fsync, close, rename, unlink and
// mkdir, and a test build
// can plan for the Nth call of one kind to fail as the system would. Release
// builds compile in a version that never fails a call, and lack the plan
// functions altogether (fault_injection_disabled.cpp).

#include <cerrno>

namespace mathloom::platform {

// Remove is the unlink of a file the caller meant to delete, MakeDir the
// creation of a missing folder; a temporary file's clean-up after another
// failure is not counted (one planned failure never reaches it).
enum class FileCall { Open, Write, Sync, Rename, Close, Remove, MakeDir };
inline constexpr int kFileCallKinds = 7;

// The errno the current call of `kind` must fail with, or 0 to make it.
int injectedFailure(FileCall kind);

// Runs the system call `call` (one that answers -1 and sets errno on
// failure) unless the plan fails it first.
template <class SystemCall>
auto unlessInjected(FileCall kind, SystemCall call) -> decltype(call()) {
  if (const int err = injectedFailure(kind)) {
    errno = err;
    return static_cast<decltype(call())>(-1);
  }
  return call();
}

// Test builds only (MATHLOOM_TEST_HOOKS). From now on, calls of every kind
// are counted in this process, and the `nth` call of `kind` (counting from
// 1; 0 for none) fails with `error`.
void planFileFault(FileCall kind, int nth, int error = EIO);

struct FileCallCounts {
  int calls[kFileCallKinds] = {};  // by FileCall
  bool failed = false;             // the planned call was reached and failed

  int of(FileCall kind) const { return calls[static_cast<int>(kind)]; }
};

// Ends the plan and answers what it saw.
FileCallCounts endFileFaultPlan();

}  // namespace mathloom::platform
