#pragma once
// What the backend may ask of the desktop shell once the window exists.
// The shell implements it; operations reach it through App::ctx().

#include <expected>
#include <nlohmann/json.hpp>
#include <string>

namespace mathloom {

struct FileFilter {
  std::string displayName;  // "Mathloom Files"
  std::string pattern;      // "*.mathloom"
};

struct FileDialogOptions {
  std::string title;
  std::string defaultDirectory;  // empty: the system's choice
  std::string defaultFilename;   // save dialogs only
  FileFilter filter;
};

class ShellContext {
 public:
  virtual ~ShellContext() = default;

  // The chosen path, "" when the user cancelled, or the dialog's own error.
  virtual std::expected<std::string, std::string> openFileDialog(const FileDialogOptions& options) = 0;
  virtual std::expected<std::string, std::string> saveFileDialog(const FileDialogOptions& options) = 0;

  // Delivers a backend event to the page; safe to call from any thread.
  virtual void emitEvent(const std::string& name, const nlohmann::json& data) = 0;

  // Ends the shell's run; safe to call from any thread.
  virtual void quit() = 0;
};

}  // namespace mathloom
