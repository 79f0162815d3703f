/*
 * Builds a native chooser from the options, runs it modally and returns the path picked. A
 * scripted answer, when there is one, replaces the whole dialog before any GTK object is made.
 */
#include "shell/file_dialogs.h"

#include <string_view>

#include "shell/gobject_ptr.h"
#include "shell/test_hooks.h"

namespace mathloom {

namespace {

// "*.html;*.htm" carries several patterns in one filter.
void addPatterns(GtkFileFilter* filter, std::string_view patterns) {
  // For "*.html;*.htm" the first pass adds "*.html" and drops seven characters; the second finds
  // no separator, adds "*.htm" and stops. Empty pieces, as in "a;;b", are skipped.
  while (!patterns.empty()) {
    const auto cut = patterns.find(';');
    const std::string pattern(patterns.substr(0, cut));
    if (!pattern.empty()) gtk_file_filter_add_pattern(filter, pattern.c_str());
    if (cut == std::string_view::npos) break;
    patterns.remove_prefix(cut + 1);
  }
}

}  // namespace

std::expected<std::string, std::string> runFileDialog(GtkWindow* parent, FileDialogKind kind,
                                                      const FileDialogOptions& options) {
  const bool save = kind == FileDialogKind::Save;
  if (auto scripted = scriptedDialogAnswer(save, options)) return *scripted;
  const GObjectPtr<GtkFileChooserNative> dialog(gtk_file_chooser_native_new(
      options.title.c_str(), parent, save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
      save ? "_Save" : "_Open", "_Cancel"));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
  if (!options.defaultDirectory.empty()) gtk_file_chooser_set_current_folder(chooser, options.defaultDirectory.c_str());
  if (save) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (!options.defaultFilename.empty()) gtk_file_chooser_set_current_name(chooser, options.defaultFilename.c_str());
  }
  if (!options.filter.pattern.empty()) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, options.filter.displayName.c_str());
    addPatterns(filter, options.filter.pattern);
    gtk_file_chooser_add_filter(chooser, filter);  // takes the filter
  }

  std::string path;
  // Runs a nested main loop, so other main-thread jobs can still run while the dialog is open.
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog.get())) == GTK_RESPONSE_ACCEPT) {
    // The file name is null when the choice has no local path, and the answer is then the same as
    // a cancel.
    if (const GCharPtr chosen{gtk_file_chooser_get_filename(chooser)}) path = chosen.get();
  }
  return path;
}

}  // namespace mathloom
