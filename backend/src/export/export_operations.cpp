// The file operations behind the export menu, and PDF writing through the
// shell. Exported files are the user's own: the dialog's choice (or the
// cleaned name in the cache folder) is written whole, replacing what is there.

#include <mutex>

#include "export/export.h"
#include "export/export_names.h"
#include "kernel/folders.h"
#include "kernel/operation_table.h"
#include "kernel/result.h"
#include "kernel/services.h"
#include "platform/files.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;

// Where save dialogs start: the data folder, like the note dialogs.
fs::path defaultExportFolder() { return dataDir(); }

Json promptSaveFileDialog(const Services& services, const std::string& title, const std::string& defaultFilename,
                          const std::string& pattern, const std::string& displayName) {
  ShellContext* context = services.shell.get();
  if (!context) return errorResult("context is nil");
  const std::string filterPattern = isBlank(pattern) ? "*.*" : pattern;
  const std::string filterName = isBlank(displayName) ? "Files" : displayName;
  (void)platform::makeDirs(defaultExportFolder());
  const auto chosen = context->saveFileDialog({.title = title,
                                               .defaultDirectory = defaultExportFolder().string(),
                                               .defaultFilename = defaultFilename,
                                               .filter = {.displayName = filterName, .pattern = filterPattern}});
  if (!chosen) return errorResult(chosen.error());
  if (chosen->empty()) return errorResult("cancelled");
  return okResult({{"path", withPatternExtension(*chosen, filterPattern)}});
}

// Written through a temporary file and a rename, so a full disk never leaves
// half a page where an older export was.
Json writeText(const fs::path& path, const std::string& text) {
  if (path.has_parent_path()) {
    if (auto made = platform::makeDirs(path.parent_path()); !made) return errorResult(made.error());
  }
  if (auto written = platform::writeFileAtomic(path, text, ".export-"); !written) return errorResult(written.error());
  return okResult({{"path", path.string()}});
}

Json saveTextFile(const std::string& path, const std::string& text) {
  if (isBlank(path)) return errorResult("no path");
  if (auto checked = platform::checkPathText(path); !checked) return errorResult(checked.error());
  return writeText(path, text);
}

Json openExportedPath(const Services& services, const std::string& path) {
  ShellContext* context = services.shell.get();
  if (!context) return errorResult("context is nil");
  if (isBlank(path)) return errorResult("invalid path");
  if (auto checked = platform::checkPathText(path); !checked) return errorResult(checked.error());
  if (auto opened = context->openPath(path); !opened) return errorResult(opened.error());
  return okResult({{"path", path}});
}

Json exportHtmlToTemp(const std::string& content, const std::string& name) {
  if (isBlank(content)) return errorResult("empty content");
  return writeText(cacheDir() / "exports" / exportFileName(name), content);
}

// One PDF at a time: each takes an off-screen web view and a print job.
std::mutex pdfMu;

Json exportPdfNative(const Services& services, const std::string& page, const std::string& path) {
  ShellContext* context = services.shell.get();
  if (!context) return errorResult("context is nil");
  if (isBlank(path)) return errorResult("no path");
  if (isBlank(page)) return errorResult("empty content");
  if (auto checked = platform::checkPathText(path); !checked) return errorResult(checked.error());
  std::unique_lock lock(pdfMu, std::try_to_lock);
  if (!lock.owns_lock()) return errorResult("a PDF export is already running");
  const fs::path target(path);
  if (target.has_parent_path()) {
    if (auto made = platform::makeDirs(target.parent_path()); !made) return errorResult(made.error());
  }
  if (auto written = context->writePdf(page, path); !written) return errorResult(written.error());
  return okResult({{"path", path}});
}

}  // namespace

void registerExportOperations(OperationTable& table, const Services& services) {
  table.add("PromptSaveFileDialog", [&services](const OperationArgs& args) {
    return promptSaveFileDialog(services, args.text(0), args.text(1), args.text(2), args.text(3));
  });
  table.add("SaveTextFile", [](const OperationArgs& args) { return saveTextFile(args.text(0), args.text(1)); });
  table.add("OpenExportedPath", [&services](const OperationArgs& args) { return openExportedPath(services, args.text(0)); });
  table.add("ExportHTMLToTemp", [](const OperationArgs& args) { return exportHtmlToTemp(args.text(0), args.text(1)); });
  table.add("ExportPDFNative",
            [&services](const OperationArgs& args) { return exportPdfNative(services, args.text(0), args.text(1)); });
}

}  // namespace mathloom
