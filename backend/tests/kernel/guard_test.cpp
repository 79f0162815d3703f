/*
 * Shows that runGuarded turns an exception into an ordinary error answer, reports it, and leaves
 * the program usable. The bodies throw on purpose, one of them while holding the library lock.
 */
#include "kernel/guard.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "kernel/file_logger.h"
#include "report/report.h"
#include "test_support.h"

namespace mathloom {
namespace {

using testing::readText;

class GuardTest : public testing::TempHomeTest {
 protected:
  App app;
};

TEST_F(GuardTest, GuardAnswersInternalErrorLogsThePanicAndTheNextCallWorks) {
  int calls = 0;
  const auto body = [&]() -> nlohmann::json {
    // Fails on the first call only, so the same body can show that the next call succeeds. The
    // exception's text goes to the log, and the caller sees only "internal error".
    if (++calls == 1) throw std::runtime_error("boom");
    return {{"success", true}};
  };
  EXPECT_EQ(runGuarded("SaveFile", body, reportPanic), nlohmann::json({{"success", false}, {"error", "internal error"}}));
  EXPECT_EQ(runGuarded("SaveFile", body, reportPanic), nlohmann::json({{"success", true}}));
  EXPECT_NE(readText(appLogPath()).find("[PANIC] panic in SaveFile: boom"), std::string::npos);
}

TEST_F(GuardTest, GuardReleasesLocksHeldByTheFailingBody) {
  const auto failing = [&]() -> nlohmann::json {
    std::lock_guard lock(app.store().libMu);
    throw std::logic_error("inside the lock");
  };
  EXPECT_EQ(runGuarded("OpenFile", failing, reportPanic)["error"], "internal error");
  // Succeeds only if unwinding released the lock; it takes the lock itself, hence the unlock.
  EXPECT_TRUE(app.store().libMu.try_lock());
  app.store().libMu.unlock();
}

}  // namespace
}  // namespace mathloom
