// The reporter as the composition root wires it: panics caught by the guard,
// the log's hook, and what a failed save leaves in the queue.

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/app.h"
#include "kernel/file_logger.h"
#include "kernel/folders.h"
#include "kernel/operation_table.h"
#include "report/report.h"
#include "report/reporter.h"
#include "test_support.h"
#include "wait_until.h"

// Exported, so that the panic's stack trace can name it.
[[gnu::noinline]] void mathloomTestSaveFailsDeepInside() { throw std::runtime_error("disk on fire"); }

namespace mathloom {
namespace {

class ReportWiringTest : public testing::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    setenv("MATHLOOM_API_BASE", "http://127.0.0.1:9", 1);  // nothing leaves the machine
  }
  fs::path queueFile() const { return data() / "pending-reports.json"; }
};

TEST_F(ReportWiringTest, APanicCaughtInSaveFileIsQueuedWithItsKindFeatureAndThrowSite) {
  ReporterOptions options;
  options.queueFile = queueFile();
  options.preferences = {[] { return true; }, [] { return std::string(); }, [](bool) {}};
  Reporter reporter(options);
  OperationTable table(panicReporterFor(reporter));
  table.addGuarded("SaveFile", [](const OperationArgs&) -> nlohmann::json {
    mathloomTestSaveFailsDeepInside();
    return nullptr;
  });
  const nlohmann::json note = {{{"id", 1}, {"type", "paragraph"}, {"content", "SECRET NOTE TEXT"}}};
  EXPECT_EQ(table.call("SaveFile", {"/home/ann/a.mathloom", note, nlohmann::json::object()}),
            (nlohmann::json{{"success", false}, {"error", "internal error"}}));

  const auto queued = reporter.queue().snapshot();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].kind, "backend.panic");
  EXPECT_EQ(queued[0].feature, "ipc");
  EXPECT_EQ(queued[0].message, "panic in SaveFile: disk on fire");
  EXPECT_NE(queued[0].stack.find("mathloomTestSaveFailsDeepInside"), std::string::npos) << queued[0].stack;
  EXPECT_EQ(testing::readText(queueFile()).find("SECRET NOTE TEXT"), std::string::npos);
  EXPECT_NE(testing::readText(appLogPath()).find("[PANIC] panic in SaveFile: disk on fire"), std::string::npos);
}

TEST_F(ReportWiringTest, LogWarningsQueueAndAFailedSaveLeavesNoNoteTextInTheQueue) {
  App app;
  fileLogger().Error("index write failed");
  fileLogger().Error("index write failed");
  fileLogger().Info("not reported");
  // The log's reports are queued in the background.
  ASSERT_TRUE(testing::waitUntil([&] {
    const auto queued = decodeReportQueue(testing::readText(queueFile()));
    return !queued.empty() && queued[0].count == 2;
  }));
  // A save that fails (its folder is a file) answers an error and the note stays out of every report.
  testing::writeText(root() / "blocker", "x");
  const nlohmann::json note = {{{"id", 1}, {"type", "paragraph"}, {"content", "SECRET NOTE TEXT"}}};
  const auto answer = app.call("SaveFile", {(root() / "blocker" / "a.mathloom").string(), note,
                                            {{"defaultFont", "serif"}, {"skin", "formal"}, {"customColors", nullptr}}});
  EXPECT_EQ(answer["success"], false);
  app.call("ReportError", {{{"message", "Save failed: not a directory"}}});

  const std::string text = testing::readText(queueFile());
  EXPECT_EQ(text.find("SECRET NOTE TEXT"), std::string::npos);
  auto queued = decodeReportQueue(text);
  ASSERT_GE(queued.size(), 2u);
  EXPECT_EQ(queued[0].kind, "error");
  EXPECT_EQ(queued[0].feature, "backend");
  EXPECT_EQ(queued[0].count, 2);
  EXPECT_NE(text.find("Save failed: not a directory"), std::string::npos);
}

}  // namespace
}  // namespace mathloom
