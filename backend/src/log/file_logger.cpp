/*
 * Appends timestamped lines to a log file whose path is asked for again at each entry, so the log
 * follows a folder that changes. write() holds one mutex while it rotates, reopens and writes;
 * writeAndReport() then passes the entry to a hook kept under a second mutex. An entry is dropped
 * silently when its folder or file cannot be opened.
 */
#include "log/file_logger.h"

#include <chrono>
#include <system_error>

#include "app/data_folder.h"
#include "core/clock.h"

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

FileLogger::~FileLogger() {
  if (file_ != nullptr) std::fclose(file_);
}

void FileLogger::setReportHook(ReportHook hook) {
  std::lock_guard lock(hookMu_);
  reportHook_ = std::move(hook);
}

// Called by write() with mu_ held. A file that does not exist yet makes file_size() fail, which
// means there is nothing to rotate.
void FileLogger::rotateIfNeeded(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size < kRotateAt) return;
  // An open stream would follow the renamed file and go on appending to the old generation; the
  // null pointer makes write() open a new one.
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  // The older generation moves first, otherwise the current log would replace ".1" before it was
  // kept as ".2".
  const std::string base = path.string();
  std::filesystem::rename(base + ".1", base + ".2", ec);  // fails harmlessly without a generation 1
  std::filesystem::rename(base, base + ".1", ec);
}

void FileLogger::write(LogLevel level, const std::string& message) {
  std::lock_guard lock(mu_);
  const std::filesystem::path path = pathProvider_();
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) return;
  rotateIfNeeded(path);
  if (file_ != nullptr && openPath_ != path) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (file_ == nullptr) {
    file_ = std::fopen(path.c_str(), "a");
    if (file_ == nullptr) return;
    std::setvbuf(file_, nullptr, _IONBF, 0);  // one write per entry, nothing held back
    openPath_ = path;
  }
  std::string line = formatLogTimestamp(std::chrono::system_clock::now());
  line += " [";
  line += logLevelTag(level);
  line += "] ";
  line += message;
  line += '\n';
  (void)std::fwrite(line.data(), 1, line.size(), file_);
}

void FileLogger::writeAndReport(LogLevel level, const std::string& message) {
  write(level, message);
  // Copied under the lock but called outside it, so a hook may itself call setReportHook() or
  // write() without deadlock.
  ReportHook hook;
  {
    std::lock_guard lock(hookMu_);
    hook = reportHook_;
  }
  if (hook) hook(level, message);
}

FileLogger& fileLogger() {
  static FileLogger* logger = new FileLogger(appLogPath);  // never destroyed: logs may come during exit
  return *logger;
}

}  // namespace mathloom
