#pragma once
// Native open and save dialogs (GtkFileChooserNative, which goes through the
// desktop portal when one runs). Main thread only.

#include <gtk/gtk.h>

#include <expected>
#include <string>

#include "kernel/shell_context.h"

namespace mathloom {

enum class FileDialogKind { Open, Save };

// The chosen path, "" when cancelled.
std::expected<std::string, std::string> runFileDialog(GtkWindow* parent, FileDialogKind kind,
                                                      const FileDialogOptions& options);

}  // namespace mathloom
