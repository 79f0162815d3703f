#pragma once
// Background work of the application (bridge calls, start-up, and the
// long-running tasks of later modules), each on a thread of its own. The
// owner stops the runner before anything the tasks use is destroyed: no task
// starts after that, running tasks are asked to stop, and every thread is
// joined, so no task outlives what it works on.

#include <chrono>
#include <condition_variable>
#include <expected>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

namespace mathloom {

class TaskRunner {
 public:
  // A task may watch its stop token to end early once the runner stops.
  using Task = std::function<void(std::stop_token)>;

  // The reason run() gives once the runner is closing.
  static constexpr std::string_view kClosing = "the application is closing";

  TaskRunner() = default;
  ~TaskRunner() { stop(); }
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  // Starts `task` on a thread of its own. Once the runner is closing, or
  // when the system has no thread to give, nothing runs and the answer says
  // why. A failure escaping the task is swallowed: it must not end the process.
  std::expected<void, std::string> run(Task task);

  // No task starts from now on; running ones are asked to stop.
  void close();

  // Waits up to `limit` until no task runs; true when none does.
  bool waitIdle(std::chrono::milliseconds limit);

  // Closes the runner and joins every thread it started. Idempotent.
  void stop();

  // How many tasks are running now.
  std::size_t running() const;

 private:
  struct Worker {
    std::jthread thread;
    bool done = false;
  };

  void finished(Worker* worker);

  mutable std::mutex mu_;
  std::condition_variable idle_;
  std::list<Worker> workers_;
  std::size_t running_ = 0;
  bool closed_ = false;
};

}  // namespace mathloom
