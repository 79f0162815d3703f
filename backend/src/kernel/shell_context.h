#pragma once
// What the backend may ask of the desktop shell once the window exists.
// The shell implements it; modules reach it through their services record.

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

  // Opens an address in the system browser; safe to call from any thread.
  virtual std::expected<void, std::string> openUrl(const std::string& url) {
    return std::unexpected("cannot open " + url + ": no desktop shell");
  }

  // Opens a file with the program the desktop associates with its type.
  virtual std::expected<void, std::string> openPath(const std::string& path) {
    return std::unexpected("cannot open " + path + ": no desktop shell");
  }

  // Writes `html` as a PDF file at `path`, laid out and printed by a web view
  // of its own; waits until the file is written or has failed. Call it from a
  // task, never from the main thread.
  virtual std::expected<void, std::string> writePdf(const std::string& html, const std::string& path) {
    (void)html;
    (void)path;
    return std::unexpected("native PDF export is not supported without a desktop shell");
  }
};

}  // namespace mathloom
