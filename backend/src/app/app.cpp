#include "app/app.h"

#include "app/startup_steps.h"

namespace mathloom {
namespace {
std::atomic<App*> gApp{nullptr};
std::atomic<bool> gJustUpdated{false};
}  // namespace

App* currentApp() { return gApp.load(std::memory_order_acquire); }
void publishApp(App* app) { gApp.store(app, std::memory_order_release); }
bool justUpdated() { return gJustUpdated.load(); }
void setJustUpdated(bool value) { gJustUpdated.store(value); }

App::App() : table_(buildOperationTable()) {}

void App::emitEvent(const std::string& name, const nlohmann::json& data) const {
  if (ShellContext* context = ctx()) context->emitEvent(name, data);
}

void App::Startup(ShellContext* context) {
  ctx_.store(context, std::memory_order_release);
  registerScheme();
  ensureInstallId(*this);
  cleanupStaleFiles();
  verifyPendingUpdate(*this);
  startReportFlusher(*this);
  startUpdateChecker(*this);
}

}  // namespace mathloom
