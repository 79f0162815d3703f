/*
 * Captures call stacks and turns them into text. While a ThrowTraceScope is open on a thread, the
 * __cxa_throw defined at the end stores the return addresses in that thread's record before
 * passing the exception on to the runtime. Names are looked up later, when a trace is requested,
 * and that must happen before the outermost scope closes, since without an open scope the answer
 * is empty.
 */
#include "platform/stack_trace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace mathloom::platform {

namespace {

constexpr int kMaxFrames = 64;

// One record per thread, so throwing needs no lock. `depth` counts nested scopes and `count` the
// valid entries of `frames`; each recorded throw overwrites the one before.
struct RecordedThrow {
  bool capturing = false;
  int depth = 0;
  std::array<void*, kMaxFrames> frames{};
  int count = 0;
};
thread_local RecordedThrow tRecorded;

std::string describeFrame(void* address) {
  Dl_info info{};
  if (!dladdr(address, &info)) return "?";
  std::string name = "?";
  if (info.dli_sname) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status), &std::free);
    // A name that does not demangle, such as main, is shown as it stands.
    name = status == 0 && demangled ? demangled.get() : info.dli_sname;
  }
  // The offset counts from the symbol, or from the binary's load address when no symbol is known:
  // 0x1050 in a function at 0x1000 gives +0x50.
  const auto base = reinterpret_cast<std::uintptr_t>(info.dli_saddr ? info.dli_saddr : info.dli_fbase);
  char offset[32];
  std::snprintf(offset, sizeof offset, "+0x%zx", static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(address) - base));
  std::string line = name + offset;
  if (info.dli_fname) line += std::string(" (") + info.dli_fname + ")";
  return line;
}

std::string formatFrames(void* const* frames, int count, int skip) {
  std::string out;
  // Skipped frames belong to the capturing function itself, and numbering restarts after them:
  // with skip 1 and count 4, frames 1 to 3 print as #0 to #2.
  for (int i = skip; i < count; ++i) {
    out += "#" + std::to_string(i - skip) + " " + describeFrame(frames[i]) + "\n";
  }
  return out;
}

}  // namespace

std::string currentStackTrace() {
  std::array<void*, kMaxFrames> frames{};
  const int count = backtrace(frames.data(), kMaxFrames);
  return formatFrames(frames.data(), count, 1);
}

ThrowTraceScope::ThrowTraceScope() {
  // Only the outermost scope clears the record; a nested one keeps the trace already taken.
  if (tRecorded.depth++ == 0) tRecorded.count = 0;
  tRecorded.capturing = true;
}

ThrowTraceScope::~ThrowTraceScope() {
  if (--tRecorded.depth == 0) tRecorded.capturing = false;
}

std::string ThrowTraceScope::lastThrowTrace() const { return lastThrowTraceOnThisThread(); }

std::string lastThrowTraceOnThisThread() {
  if (tRecorded.depth == 0) return {};
  return formatFrames(tRecorded.frames.data(), tRecorded.count, 1);
}

}  // namespace mathloom::platform

// Every `throw` compiled into this program calls __cxa_throw; this one notes
// the stack first when a scope asks for it and then hands over to the C++
// runtime's own.
namespace __cxxabiv1 {
extern "C" void __cxa_throw(void* exception, std::type_info* type, void (_GLIBCXX_CDTOR_CALLABI* destructor)(void*)) {
  using namespace mathloom::platform;
  if (tRecorded.capturing) tRecorded.count = backtrace(tRecorded.frames.data(), kMaxFrames);
  using Throw = void (*)(void*, std::type_info*, void (*)(void*));
  // RTLD_NEXT searches past this binary; an ordinary lookup could find this very function and
  // recurse without end.
  static const auto real = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
  if (!real) std::abort();
  real(exception, type, destructor);
  __builtin_unreachable();
}
}  // namespace __cxxabiv1
