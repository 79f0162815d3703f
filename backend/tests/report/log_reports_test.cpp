// The log's reports, queued by a background task in the order they were
// logged, and at once where the process may end next.

#include "report/log_reports.h"

#include <gtest/gtest.h>

#include "report/reporter.h"
#include "test_support.h"

namespace mathloom {
namespace {

class LogReportsTest : public testing::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // The queue file lies under the test's own data folder. Everything here is built anew for each
    // test, so no entries carry over.
    ReporterOptions options;
    options.queueFile = data() / "pending-reports.json";
    options.preferences = {[] { return true; }, [] { return std::string(); }, [](bool) {}};
    reporter = std::make_unique<Reporter>(options);
    reports = std::make_unique<LogReports>(tasks, *reporter);
  }
  // A drain still running uses both.
  void TearDown() override { tasks.stop(); }
  std::vector<std::pair<std::string, std::string>> queued() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& entry : reporter->queue().snapshot()) out.emplace_back(entry.kind, entry.message);
    return out;
  }

  // Members are destroyed in reverse order, so the runner would outlive the reporter and reports
  // that its tasks use. TearDown stops it first for that reason.
  TaskRunner tasks;
  std::unique_ptr<Reporter> reporter;
  std::unique_ptr<LogReports> reports;
};

TEST_F(LogReportsTest, QueuesWarningsAndErrorsInTheOrderTheyWereLogged) {
  reports->add(LogLevel::Warning, "first");
  reports->add(LogLevel::Info, "not a report");
  reports->add(LogLevel::Error, "second");
  reports->add(LogLevel::Warning, "third");
  // Entries reach the queue through a background task, so the test waits for the runner to be idle
  // before it looks. The Info line must have left no entry.
  ASSERT_TRUE(tasks.waitIdle(std::chrono::seconds(10)));
  EXPECT_EQ(queued(), (std::vector<std::pair<std::string, std::string>>{
                          {"warning", "first"}, {"error", "second"}, {"warning", "third"}}));
}

TEST_F(LogReportsTest, AFatalMessageIsQueuedBeforeTheHookReturns) {
  reports->add(LogLevel::Fatal, "about to abort");
  // There is no wait before this check: the entry must be queued on return, as the process may not
  // live to run a task.
  EXPECT_EQ(queued(), (std::vector<std::pair<std::string, std::string>>{{"fatal", "about to abort"}}));
}

TEST_F(LogReportsTest, OnceTheRunnerIsClosingEntriesAreQueuedBeforeTheHookReturns) {
  // From here the runner refuses new tasks, so add has to queue the entry itself or it would be
  // lost.
  tasks.close();
  reports->add(LogLevel::Error, "while closing");
  EXPECT_EQ(queued(), (std::vector<std::pair<std::string, std::string>>{{"error", "while closing"}}));
}

}  // namespace
}  // namespace mathloom
