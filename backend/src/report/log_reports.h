#pragma once
// The log's reports handed to a background task: a warning, error or fatal
// message logged on any thread (the GTK thread among them: GTK's own
// warnings arrive while the window is being made) becomes its report without
// that thread waiting for the queue file's read, write and flush. Entries
// are queued one at a time, in the order they were logged.

#include <deque>
#include <mutex>
#include <string>
#include <utility>

#include "kernel/file_logger.h"
#include "kernel/task_runner.h"

namespace mathloom {

class Reporter;

class LogReports {
 public:
  LogReports(TaskRunner& tasks, Reporter& reporter) : tasks_(tasks), reporter_(reporter) {}
  LogReports(const LogReports&) = delete;
  LogReports& operator=(const LogReports&) = delete;

  // The log's hook. A fatal message, and any message once the runner is
  // closing, is queued before this returns: the process may end next.
  // Tasks that drain the entries use this object: the runner is stopped
  // before it is destroyed.
  void add(LogLevel level, const std::string& message);

 private:
  // Queues the waiting entries until none is left.
  void drain();

  TaskRunner& tasks_;
  Reporter& reporter_;
  std::mutex mu_;
  std::deque<std::pair<LogLevel, std::string>> waiting_;
  bool draining_ = false;
};

}  // namespace mathloom
