// Throw-site stack traces for panic reports.

#include "platform/stack_trace.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Exported (not in an anonymous namespace) so that the trace can name it.
[[gnu::noinline]] void mathloomTestThrowDeepInside() { throw std::runtime_error("boom"); }

namespace mathloom::platform {
namespace {

TEST(StackTrace, RecordsTheThrowSiteInsideAScope) {
  ThrowTraceScope scope;
  try {
    mathloomTestThrowDeepInside();
  } catch (const std::exception&) {
  }
  const std::string trace = scope.lastThrowTrace();
  EXPECT_TRUE(trace.starts_with("#0 ")) << trace;
  EXPECT_NE(trace.find("mathloomTestThrowDeepInside"), std::string::npos) << trace;
  EXPECT_EQ(lastThrowTraceOnThisThread(), trace);  // what a panic reporter reads
}

TEST(StackTrace, RecordsNothingOutsideAScope) {
  try {
    mathloomTestThrowDeepInside();
  } catch (const std::exception&) {
  }
  EXPECT_EQ(lastThrowTraceOnThisThread(), "");
  ThrowTraceScope scope;
  EXPECT_EQ(scope.lastThrowTrace(), "");
  EXPECT_NE(currentStackTrace().find("#0 "), std::string::npos);
}

}  // namespace
}  // namespace mathloom::platform
