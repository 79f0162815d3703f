#pragma once
// The application log: one file, one line per entry with local time and
// level, rotated at 1 MiB into two older generations.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/append_file.h"

namespace mathloom {

enum class LogLevel { Print, Trace, Debug, Info, Warning, Error, Fatal, Panic };

std::string_view logLevelTag(LogLevel level);

class FileLogger {
 public:
  // Called after a Warning, Error or Fatal entry is written, outside the log's
  // lock, so that error reporting can queue a report for it.
  using ReportHook = std::function<void(LogLevel, const std::string& message)>;

  static constexpr std::uintmax_t kRotateAt = 1024 * 1024;

  // `pathProvider` is asked for the log path at every entry, so that tests and
  // a changed environment take effect without restarting the logger.
  explicit FileLogger(std::function<std::filesystem::path()> pathProvider);
  FileLogger(const FileLogger&) = delete;
  FileLogger& operator=(const FileLogger&) = delete;

  void Print(const std::string& message) { write(LogLevel::Print, message); }
  void Trace(const std::string& message) { write(LogLevel::Trace, message); }
  void Debug(const std::string& message) { write(LogLevel::Debug, message); }
  void Info(const std::string& message) { write(LogLevel::Info, message); }
  void Warning(const std::string& message) { writeAndReport(LogLevel::Warning, message); }
  void Error(const std::string& message) { writeAndReport(LogLevel::Error, message); }
  void Fatal(const std::string& message) { writeAndReport(LogLevel::Fatal, message); }

  // Writes one entry and queues nothing. Never fails towards the caller.
  void write(LogLevel level, const std::string& message);

  void setReportHook(ReportHook hook);

 private:
  void writeAndReport(LogLevel level, const std::string& message);
  void rotateIfNeeded(const std::filesystem::path& path);

  std::function<std::filesystem::path()> pathProvider_;
  std::mutex mu_;
  platform::AppendFile file_;
  std::filesystem::path openPath_;
  std::mutex hookMu_;
  ReportHook reportHook_;
};

// data folder / logs / app.log
std::filesystem::path appLogPath();

// The one logger of the process, writing to appLogPath().
FileLogger& fileLogger();

}  // namespace mathloom
