#include "app/app.h"

#include "account/account.h"
#include "app/pending_operations.h"
#include "report/report.h"
#include "update/update.h"

namespace mathloom {

App::App() : table_(reportPanic) {
  registerUpdateOperations(table_, services_);
  registerStoreOperations(table_, store_);
  registerAccountOperations(table_, services_);
  registerPendingOperations(table_);
}

App::~App() { tasks_.stop(); }

void App::Startup(ShellContext* context) {
  shell_.set(context);
  startAccount(services_);
  startStore(store_);
  finishPendingUpdate(services_, justUpdated_);
  startReportFlusher(services_);
  startUpdateChecker(services_);
}

}  // namespace mathloom
