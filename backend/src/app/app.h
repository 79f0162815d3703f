#pragma once
// The composition root: builds the services every module receives, the
// modules themselves and the operation table, registers each module's
// operations, and runs their start-up work in order. Nothing outside app/
// knows this class.

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "kernel/operation_table.h"
#include "kernel/services.h"
#include "report/log_reports.h"
#include "report/report.h"
#include "report/reporter.h"
#include "store/store.h"
#include "update/update.h"
#include "update/updater.h"

namespace mathloom {

class App {
 public:
  App();
  // Stops the task runner first: every background thread has ended before
  // the modules and the table it might use are destroyed.
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Calls a bound operation by name with positional JSON arguments. Never throws.
  nlohmann::json call(std::string_view name, const nlohmann::json& args) const { return table_.call(name, args); }
  const OperationTable& operations() const { return table_; }
  const Services& services() const { return services_; }
  // The store module, whose locks tests hold.
  Store& store() { return store_; }

  // Set from the command line before start-up: this run follows an update.
  void setJustUpdated(bool value) { justUpdated_ = value; }

  // The start-up hook, called once by the shell on a task of its own: stores
  // the context, then runs each module's start-up work in order.
  void Startup(ShellContext* context);
  // Stores a context without the start-up work and its background tasks, for
  // tests of operations that need a window.
  void useContextForTesting(ShellContext* context) { shell_.set(context); }

 private:
  Clock clock_;
  ShellAccess shell_;
  EventSink events_{shell_};
  TaskRunner tasks_;
  Services services_{shell_, events_, tasks_, clock_};
  Store store_{services_};
  std::unique_ptr<Reporter> reporter_ = makeReporter(services_, store_.preferences);
  std::unique_ptr<Updater> updater_ = makeUpdater(services_, store_.preferences);
  OperationTable table_{panicReporterFor(*reporter_)};
  LogReports logReports_{tasks_, *reporter_};
  bool justUpdated_ = false;
};

}  // namespace mathloom
