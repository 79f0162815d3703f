#include "kernel/task_runner.h"

#include <system_error>

namespace mathloom {

std::expected<void, std::string> TaskRunner::run(Task task) {
  std::lock_guard lock(mu_);
  if (closed_) return std::unexpected(std::string(kClosing));
  // Threads that have ended are joined here, so the list stays as long as
  // the number of tasks still running.
  std::erase_if(workers_, [](const Worker& w) { return w.done; });
  Worker& worker = workers_.emplace_back();
  try {
    worker.thread = std::jthread([this, &worker, task = std::move(task)](std::stop_token stop) mutable {
      try {
        task(stop);
      } catch (...) {
      }
      task = nullptr;  // what the task holds is released before it counts as ended
      finished(&worker);
    });
  } catch (const std::system_error& e) {
    workers_.pop_back();
    return std::unexpected(std::string("cannot start the task: ") + e.what());
  }
  ++running_;
  return {};
}

void TaskRunner::finished(Worker* worker) {
  std::lock_guard lock(mu_);
  worker->done = true;
  --running_;
  idle_.notify_all();
}

void TaskRunner::close() {
  std::lock_guard lock(mu_);
  closed_ = true;
  for (auto& w : workers_) w.thread.request_stop();
}

bool TaskRunner::waitIdle(std::chrono::milliseconds limit) {
  std::unique_lock lock(mu_);
  return idle_.wait_for(lock, limit, [this] { return running_ == 0; });
}

std::size_t TaskRunner::running() const {
  std::lock_guard lock(mu_);
  return running_;
}

void TaskRunner::stop() {
  close();
  std::list<Worker> workers;
  {
    std::lock_guard lock(mu_);
    workers.swap(workers_);
  }
  // Joined outside the lock: a task ending needs it to report that it ended.
  for (auto& w : workers) {
    if (w.thread.joinable()) w.thread.join();
  }
}

}  // namespace mathloom
