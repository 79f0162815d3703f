#pragma once
// The one application object. The page reaches the backend only through the
// operations in its table; the shell hands it a context once the window exists.

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/operation_table.h"
#include "app/shell_context.h"

namespace mathloom {

class App {
 public:
  App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The shell context, or nullptr until Startup stored it. Written once.
  ShellContext* ctx() const { return ctx_.load(std::memory_order_acquire); }

  // Guards every read-modify-write of the library index. Never held with prefMu.
  std::mutex libMu;
  // Guards every read-modify-write of the preferences.
  std::mutex prefMu;

  // Calls a bound operation by name with positional JSON arguments. Never throws.
  nlohmann::json call(std::string_view name, const nlohmann::json& args) { return table_.call(*this, name, args); }
  const OperationTable& operations() const { return table_; }

  // The start-up hook, called once by the shell on a task of its own.
  void Startup(ShellContext* context);
  // Stores a context without the start-up work and its background tasks, for
  // tests of operations that need a window.
  void useContextForTesting(ShellContext* context) { ctx_.store(context, std::memory_order_release); }

  // Sends a backend event to the page; dropped while there is no context.
  void emitEvent(const std::string& name, const nlohmann::json& data = nullptr) const;

 private:
  std::atomic<ShellContext*> ctx_{nullptr};
  OperationTable table_;
};

// The process-wide reference to the App, empty until main published it.
App* currentApp();
void publishApp(App* app);

// Set by "--updated" on the command line: this run follows an update.
bool justUpdated();
void setJustUpdated(bool value);

}  // namespace mathloom
