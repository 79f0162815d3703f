/*
 * Wires the modules together: the constructor fills the operation table and routes log messages
 * into reports, and Startup then runs the modules' start-up work.
 */
#include "app/app.h"

#include "account/account.h"
#include "app/pending_operations.h"
#include "export/export.h"
#include "report/report.h"
#include "report/reporter.h"
#include "update/update.h"

namespace mathloom {

App::App() {
  registerUpdateOperations(table_, *updater_);
  registerStoreOperations(table_, store_);
  registerAccountOperations(table_, services_);
  registerReportOperations(table_, *reporter_);
  registerExportOperations(table_, services_);
  registerPendingOperations(table_);
  fileLogger().setReportHook([this](LogLevel level, const std::string& message) { logReports_.add(level, message); });
}

App::~App() {
  tasks_.stop();
  // The hook captures this object, so it is cleared before the members it uses are destroyed.
  fileLogger().setReportHook(nullptr);
}

void App::Startup(ShellContext* context) {
  // Set first, so the start-up work below can reach the shell.
  shell_.set(context);
  startAccount(services_);
  startStore(store_);
  finishPendingUpdate(*updater_);
  startReportFlusher(services_, *reporter_);
  startUpdateChecker(*updater_, justUpdated_);
}

}  // namespace mathloom
