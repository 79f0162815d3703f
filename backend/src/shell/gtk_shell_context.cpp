/*
 * Lets code on task threads use the window and web view by moving each request to the main thread.
 * Dialogs and launches wait there for their result, events and quit are posted without waiting,
 * and PDF writing waits on a promise. Jobs that touch the window or view look at closed_ when they
 * run, because the window may have closed since they were queued.
 */
#include "shell/gtk_shell_context.h"

#include <memory>

#include "core/json_reader.h"
#include "shell/bridge_message.h"
#include "shell/external_launch.h"
#include "shell/file_dialogs.h"
#include "shell/main_thread.h"
#include "shell/pdf_writer.h"

namespace mathloom {

std::expected<std::string, std::string> GtkShellContext::openFileDialog(const FileDialogOptions& options) {
  return runOnMainThreadAndWait([&]() -> std::expected<std::string, std::string> {
    // Gives the empty path of a cancelled dialog, not an error.
    if (closed_.load()) return std::string();
    return runFileDialog(window_.get(), FileDialogKind::Open, options);
  });
}

std::expected<std::string, std::string> GtkShellContext::saveFileDialog(const FileDialogOptions& options) {
  return runOnMainThreadAndWait([&]() -> std::expected<std::string, std::string> {
    if (closed_.load()) return std::string();
    return runFileDialog(window_.get(), FileDialogKind::Save, options);
  });
}

void GtkShellContext::emitEvent(const std::string& name, const nlohmann::json& data) {
  // The payload is made into text here, on the calling thread, since data is only a reference that
  // may be gone when the job runs.
  postToMainThread([this, name, payload = bridgeAnswerText(data)] {
    if (closed_.load()) return;
    // The page's bridge module defines the entry point; before it has, or on
    // a page without it, the event is dropped like any unsubscribed event.
    // Name and payload travel as arguments, never as script text.
    const std::string body = "const deliver = window." + std::string(kPageEventFunction) +
                             "; if (typeof deliver === 'function') deliver(name, JSON.parse(payload));";
    GVariantBuilder args;
    g_variant_builder_init(&args, G_VARIANT_TYPE("a{sv}"));
    // GVariant strings must be valid UTF-8, which a name from the caller need not be.
    g_variant_builder_add(&args, "{sv}", "name", g_variant_new_string(toValidUtf8(name).c_str()));
    g_variant_builder_add(&args, "{sv}", "payload", g_variant_new_string(payload.c_str()));
    webkit_web_view_call_async_javascript_function(view_.get(), body.c_str(), -1, g_variant_builder_end(&args), nullptr,
                                                   nullptr, nullptr, nullptr, nullptr);
  });
}

void GtkShellContext::quit() {
  postToMainThread([] { gtk_main_quit(); });
}

std::expected<void, std::string> GtkShellContext::openUrl(const std::string& url) {
  return runOnMainThreadAndWait([&] { return openUriExternally(url); });
}

std::expected<void, std::string> GtkShellContext::openPath(const std::string& path) {
  return runOnMainThreadAndWait([&] { return openPathWithDefaultApp(path); });
}

std::expected<void, std::string> GtkShellContext::writePdf(const std::string& html, const std::string& path) {
  using Outcome = std::expected<void, std::string>;
  // The job runs on the main loop; waiting for it there would stop that loop.
  if (onMainThread()) return std::unexpected(std::string("PDF writing cannot wait on the main thread"));
  // Shared because a promise cannot be copied and both the queued job and the writer's callback
  // need it.
  auto outcome = std::make_shared<std::promise<Outcome>>();
  auto answer = outcome->get_future();
  postToMainThread([this, html, path, outcome] {
    // Each way out must set the promise, or the caller would wait in get() for good.
    if (closed_.load()) {
      outcome->set_value(std::unexpected(std::string("the application is closing")));
      return;
    }
    writePdfOffscreen(html, path, [outcome](Outcome result) { outcome->set_value(std::move(result)); });
  });
  return answer.get();
}

}  // namespace mathloom
