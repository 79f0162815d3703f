/*
 * Runs FileLogger against real files below a temporary home and checks line format, rotation,
 * behaviour when the log cannot be written, and which levels are passed on. Rotation is provoked
 * by filling the log to an exact size and then logging one entry, with a different letter for each
 * filling so that its later place can be recognised.
 */
#include "kernel/file_logger.h"

#include <gtest/gtest.h>

#include <regex>

#include "test_support.h"

namespace mathloom {
namespace {

using testing::readText;
using testing::writeText;

class FileLoggerTest : public testing::TempHomeTest {
 protected:
  fs::path logPath() const { return data() / "logs" / "app.log"; }
};

TEST_F(FileLoggerTest, WritesTimeLevelAndMessageOnePerLine) {
  // Takes the path function itself, not a path, so the logger does the asking.
  FileLogger logger(appLogPath);
  logger.Info("hello");
  // An empty message still gives a full line, with the blank after the level. The line feed inside
  // the next message is written as it is, so an entry can span several lines.
  logger.write(LogLevel::Panic, "");
  logger.Warning("two\nlines");
  const std::string text = readText(logPath());
  const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[INFO\] hello\n)"
                        R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[PANIC\] \n)"
                        R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[WARNING\] two\nlines\n)");
  EXPECT_TRUE(std::regex_match(text, line)) << text;
}

TEST_F(FileLoggerTest, RotatesAtOneMebibyteKeepingTwoGenerations) {
  FileLogger logger(appLogPath);
  const auto log = logPath().string();
  // The entry takes the file past the limit, yet nothing rotates: what counts is the size before
  // the write.
  writeText(log, std::string(FileLogger::kRotateAt - 1, 'a'));
  logger.Info("below the limit");
  EXPECT_FALSE(fs::exists(log + ".1"));

  // Exactly at the limit the old file moves to ".1" whole, and the entry opens a new log.
  writeText(log, std::string(FileLogger::kRotateAt, 'b'));
  logger.Info("first");
  EXPECT_EQ(fs::file_size(log + ".1"), FileLogger::kRotateAt);
  EXPECT_NE(readText(log).find("[INFO] first"), std::string::npos);

  writeText(log, std::string(FileLogger::kRotateAt, 'c'));
  logger.Info("second");
  writeText(log, std::string(FileLogger::kRotateAt, 'd'));
  logger.Info("third");
  // The oldest content ('b') is gone; 'c' moved to generation 2, 'd' to 1.
  EXPECT_EQ(readText(log + ".2")[0], 'c');
  EXPECT_EQ(readText(log + ".1")[0], 'd');
  EXPECT_FALSE(fs::exists(log + ".3"));
}

TEST_F(FileLoggerTest, DropsEntriesWhenTheFolderCannotBeCreated) {
  writeText(data() / "logs", "a file where the folder should be");
  FileLogger logger(appLogPath);
  logger.Error("lost");  // must neither throw nor crash
  EXPECT_EQ(readText(data() / "logs"), "a file where the folder should be");
}

// Info stays below the hook's threshold, and Panic is left out although it is written through the
// same logger.
TEST_F(FileLoggerTest, WarningsErrorsAndFatalsReachTheReportHook) {
  FileLogger logger(appLogPath);
  std::vector<std::pair<LogLevel, std::string>> seen;
  logger.setReportHook([&](LogLevel level, const std::string& message) { seen.emplace_back(level, message); });
  logger.Info("i");
  logger.Warning("w");
  logger.Error("e");
  logger.Fatal("f");
  logger.write(LogLevel::Panic, "p");
  const std::vector<std::pair<LogLevel, std::string>> expected = {
      {LogLevel::Warning, "w"}, {LogLevel::Error, "e"}, {LogLevel::Fatal, "f"}};
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace mathloom
