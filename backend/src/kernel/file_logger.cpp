/*
 * Appends timestamped entries to a log file that stays open between calls. Each write takes mu_,
 * asks for the path, rotates if needed, reopens the file if it was closed or the path changed,
 * then appends one line. Reported levels go on to the hook afterwards, guarded by its own mutex.
 */
#include "kernel/file_logger.h"

#include <chrono>

#include "core/clock.h"
#include "kernel/folders.h"
#include "platform/files.h"

namespace mathloom {

std::string_view logLevelTag(LogLevel level) {
  switch (level) {
    case LogLevel::Print: return "PRINT";
    case LogLevel::Trace: return "TRACE";
    case LogLevel::Debug: return "DEBUG";
    case LogLevel::Info: return "INFO";
    case LogLevel::Warning: return "WARNING";
    case LogLevel::Error: return "ERROR";
    case LogLevel::Fatal: return "FATAL";
    case LogLevel::Panic: return "PANIC";
  }
  return "INFO";
}

FileLogger::FileLogger(std::function<std::filesystem::path()> pathProvider) : pathProvider_(std::move(pathProvider)) {}

void FileLogger::setReportHook(ReportHook hook) {
  std::lock_guard lock(hookMu_);
  reportHook_ = std::move(hook);
}

void FileLogger::rotateIfNeeded(const std::filesystem::path& path) {
  const auto size = platform::fileSize(path);
  // The size is checked before the entry is added, so a file can pass the limit by its last entry.
  if (!size || *size < kRotateAt) return;
  // Closing first makes write() open a fresh file at the old path. The renames then run oldest
  // first, so generation 1 has moved to 2 before the current log takes its name.
  file_.close();
  const std::string base = path.string();
  (void)platform::renameFile(base + ".1", base + ".2");  // fails harmlessly without a generation 1
  (void)platform::renameFile(base, base + ".1");
}

void FileLogger::write(LogLevel level, const std::string& message) {
  std::lock_guard lock(mu_);
  const std::filesystem::path path = pathProvider_();
  if (!platform::makeDirs(path.parent_path())) return;
  rotateIfNeeded(path);
  if (file_.isOpen() && openPath_ != path) file_.close();
  if (!file_.isOpen()) {
    if (!file_.open(path)) return;
    openPath_ = path;
  }
  std::string line = formatLogTimestamp(std::chrono::system_clock::now());
  line += " [";
  line += logLevelTag(level);
  line += "] ";
  line += message;
  line += '\n';
  file_.write(line);
}

void FileLogger::writeAndReport(LogLevel level, const std::string& message) {
  write(level, message);
  ReportHook hook;
  {
    std::lock_guard lock(hookMu_);
    // Calling a copy after both locks are released lets the hook log or replace itself without
    // deadlocking.
    hook = reportHook_;
  }
  if (hook) hook(level, message);
}

std::filesystem::path appLogPath() { return dataDir() / "logs" / "app.log"; }

FileLogger& fileLogger() {
  static FileLogger* logger = new FileLogger(appLogPath);  // never destroyed: logs may come during exit
  return *logger;
}

}  // namespace mathloom
