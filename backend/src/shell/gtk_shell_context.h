#pragma once
// The shell services the backend may use, on top of GTK and WebKit. Every
// method may be called from any thread; GTK work is moved to the main thread.

#include <webkit2/webkit2.h>

#include "app/shell_context.h"

namespace mathloom {

class GtkShellContext final : public ShellContext {
 public:
  GtkShellContext(GtkWindow* window, WebKitWebView* view) : window_(window), view_(view) {}

  std::expected<std::string, std::string> openFileDialog(const FileDialogOptions& options) override;
  std::expected<std::string, std::string> saveFileDialog(const FileDialogOptions& options) override;
  void emitEvent(const std::string& name, const nlohmann::json& data) override;
  void quit() override;
  std::expected<void, std::string> openUrl(const std::string& url) override;
  std::expected<void, std::string> openPath(const std::string& path) override;

 private:
  GtkWindow* window_;
  WebKitWebView* view_;
};

}  // namespace mathloom
