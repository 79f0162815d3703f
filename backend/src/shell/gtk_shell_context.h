#pragma once
// The shell services the backend may use, on top of GTK and WebKit. Every
// method may be called from any thread; GTK work is moved to the main thread.

#include <webkit2/webkit2.h>

#include <atomic>

#include "kernel/shell_context.h"
#include "shell/gobject_ptr.h"

namespace mathloom {

class GtkShellContext final : public ShellContext {
 public:
  // Holds references, so the window and view stay valid objects while tasks
  // that ended up with this context finish after the window closed.
  GtkShellContext(GtkWindow* window, WebKitWebView* view) : window_(addRef(window)), view_(addRef(view)) {}

  std::expected<std::string, std::string> openFileDialog(const FileDialogOptions& options) override;
  std::expected<std::string, std::string> saveFileDialog(const FileDialogOptions& options) override;
  void emitEvent(const std::string& name, const nlohmann::json& data) override;
  void quit() override;
  std::expected<void, std::string> openUrl(const std::string& url) override;
  std::expected<void, std::string> openPath(const std::string& path) override;
  std::expected<void, std::string> writePdf(const std::string& html, const std::string& path) override;

  // Main thread, once the window has closed: dialogs answer "cancelled"
  // without showing and events are dropped.
  void close() { closed_.store(true); }

 private:
  GObjectPtr<GtkWindow> window_;
  GObjectPtr<WebKitWebView> view_;
  std::atomic<bool> closed_{false};
};

}  // namespace mathloom
