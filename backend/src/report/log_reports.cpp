#include "report/log_reports.h"

#include "report/report.h"

namespace mathloom {

void LogReports::add(LogLevel level, const std::string& message) {
  // GLib ends the process right after logging a fatal error.
  if (level == LogLevel::Fatal) {
    reportLogEntry(reporter_, level, message);
    return;
  }
  {
    std::lock_guard lock(mu_);
    waiting_.emplace_back(level, message);
    if (draining_) return;  // the running drain takes it
    draining_ = true;
  }
  if (!tasks_.run([this](std::stop_token) { drain(); })) drain();
}

void LogReports::drain() {
  for (;;) {
    std::pair<LogLevel, std::string> entry;
    {
      std::lock_guard lock(mu_);
      if (waiting_.empty()) {
        draining_ = false;
        return;
      }
      entry = std::move(waiting_.front());
      waiting_.pop_front();
    }
    reportLogEntry(reporter_, entry.first, entry.second);
  }
}

}  // namespace mathloom
