#pragma once
// What the composition root hands to every feature module instead of the
// whole application: the shell context once the window exists, a way to send
// events to the page, the task runner for background work, and the clock.
// Folders are the kernel's folder functions (kernel/folders.h).

#include <atomic>
#include <nlohmann/json.hpp>
#include <string>

#include "core/clock.h"
#include "kernel/shell_context.h"
#include "kernel/task_runner.h"

namespace mathloom {

// The shell context: nullptr until start-up stores it (and always in the
// headless `call` command). Set once, read from any thread.
class ShellAccess {
 public:
  ShellContext* get() const { return context_.load(std::memory_order_acquire); }
  void set(ShellContext* context) { context_.store(context, std::memory_order_release); }

 private:
  std::atomic<ShellContext*> context_{nullptr};
};

// Sends backend events to the page; events before the shell exists are dropped.
class EventSink {
 public:
  explicit EventSink(const ShellAccess& shell) : shell_(shell) {}
  void emit(const std::string& name, const nlohmann::json& data = nullptr) const {
    if (ShellContext* context = shell_.get()) context->emitEvent(name, data);
  }

 private:
  const ShellAccess& shell_;
};

// The time of day. Tests of time rules give modules a clock of their own.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual SystemTime now() const { return std::chrono::system_clock::now(); }
};

struct Services {
  ShellAccess& shell;
  const EventSink& events;
  TaskRunner& tasks;
  const Clock& clock;
};

}  // namespace mathloom
